#include "net/core/ServerProtocol.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace qz {

namespace {

std::string rightAligned(int value) {
  std::string text = std::to_string(value);
  if (text.size() < 5)
    text.insert(0, 5 - text.size(), ' ');
  return text;
}

} // namespace

std::string getInfoRequest(int k) { return "GET INFO " + std::to_string(k); }

bool fitsAnswerField(int value) { return rightAligned(value).size() == 5; }

std::optional<std::string> putAnswerRequest(const std::string& testIdentity, int slot, int question,
                                            int mark, const LocalTime& sent,
                                            const std::string& text) {
  std::string request = kPutAnswerPrefix + testIdentity;
  for (const int value : {slot, question, mark}) {
    if (!fitsAnswerField(value))
      return std::nullopt;
    request += rightAligned(value);
  }
  char time[16];
  std::snprintf(time, sizeof time, "%02d%02d%02d", sent.hour % 100, sent.minute % 100,
                sent.second % 100);
  request += time;
  request += text;
  return request;
}

std::string slotReply(int slot) {
  char text[16];
  std::snprintf(text, sizeof text, "%05d", slot);
  return text;
}

bool isSlotReply(const std::string& reply) {
  return reply.size() == 5 && std::all_of(reply.begin(), reply.end(),
                                          [](unsigned char c) { return std::isdigit(c) != 0; });
}

} // namespace qz
