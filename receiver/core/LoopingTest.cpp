/*
 * Reads the looping test's phrase and network prefix from the Startup settings. The interval is
 * given only when this computer's address begins with the prefix and the name begins with the
 * phrase.
 */
#include "receiver/core/LoopingTest.h"

#include "shell/core/Settings.h"
#include "shell/core/Startup.h"

#include <cmath>

namespace qz {

std::string loopingTestPhrase() {
  const std::string stored = readSetting("Startup", "LoopingTestPhrase");
  return stored.empty() ? kDefaultLoopingTestPhrase : stored;
}

std::string testNetworkPrefix() { return readSetting("Startup", "TestNetworkPrefix"); }

bool onTestNetwork(const std::string& localAddress) {
  const std::string prefix = testNetworkPrefix();
  // An empty prefix is treated as no test network, never as a match.
  return !prefix.empty() && !localAddress.empty() &&
         localAddress.compare(0, prefix.size(), prefix) == 0;
}

bool beginsWithLoopingPhrase(const std::string& name) {
  const std::string phrase = loopingTestPhrase();
  return !phrase.empty() && name.compare(0, phrase.size(), phrase) == 0;
}

std::optional<int> loopingTestInterval(const std::string& learnerName,
                                       const std::string& localAddress) {
  if (!onTestNetwork(localAddress) || !beginsWithLoopingPhrase(learnerName))
    return std::nullopt;
  const double asked = leadingNumber(learnerName.substr(loopingTestPhrase().size()));
  if (asked > 0)
    return int(std::min(2147483647.0, std::max(1.0, std::nearbyint(asked))));
  return 5000;
}

} // namespace qz
