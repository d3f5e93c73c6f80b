/*
 * Keeps one process-wide writer; trafficSay hands each line to it, or drops the line when none is
 * set.
 */
#include "model/core/TrafficLog.h"

namespace qz {

namespace {
TrafficSayer gSayer;
}

TrafficSayer setTrafficSayer(TrafficSayer sayer) {
  TrafficSayer previous = std::move(gSayer);
  gSayer = std::move(sayer);
  return previous;
}

void trafficSay(const std::string& text, int level) {
  if (gSayer)
    gSayer(text, level);
}

} // namespace qz
