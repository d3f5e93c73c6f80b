#pragma once

#include <functional>
#include <string>

namespace qz {

// The question server's diagnostics log as the records see it while they are
// sent: level 0 for problems, 1 for connections and traffic. The server
// installs the writer; without one the lines go nowhere.
using TrafficSayer = std::function<void(const std::string& text, int level)>;
// Returns the previous writer.
TrafficSayer setTrafficSayer(TrafficSayer sayer);
void trafficSay(const std::string& text, int level);

} // namespace qz
