#pragma once

#include <optional>
#include <string>

namespace qz {

// The hidden automatic looping test: on the test network, a learner's name
// that begins with the phrase runs the test by itself, a random screen and an
// automatic answer at every tick of its timer.

// The phrase: the setting LoopingTestPhrase (topic Startup), "Tame Otter Sings
// On" when none is stored.
std::string loopingTestPhrase();
inline constexpr const char* kDefaultLoopingTestPhrase = "Tame Otter Sings On";

// The test network's address prefix: the setting TestNetworkPrefix (topic
// Startup). Empty by default, which means no computer is on the test network.
std::string testNetworkPrefix();

// Is this computer on the test network: its address begins with the prefix.
// An address that cannot be read, or no prefix, means it is not.
bool onTestNetwork(const std::string& localAddress);

// Does the name begin with the phrase (an empty phrase matches nothing).
bool beginsWithLoopingPhrase(const std::string& name);

// The looping test's interval in milliseconds when it starts for this name on
// this computer: the rest of the name after the phrase read as a number, when
// above 0, else 5000. Nothing when it does not start.
std::optional<int> loopingTestInterval(const std::string& learnerName,
                                       const std::string& localAddress);

} // namespace qz
