#include "model/core/NodeHeader.h"

#include "model/core/FieldIO.h"
#include "model/core/Identifiers.h"
#include "model/core/Node.h"
#include "platform/core/Error.h"
#include "platform/core/Role.h"
#include "shell/core/Startup.h"

#include <cstdio>

namespace qz {

namespace {

const char* const kJuidPair = "AJUID";

int pairCount(const Node& screen) {
  int count = 0;
  if (const GInstancesArray* items = screen.Instances()) {
    for (int i = 1; i <= items->Count(); ++i) {
      if (!items->isBlank(i))
        ++count;
    }
  }
  return count + 1;
}

void takePair(Node& screen, std::string what, std::string how) {
  if (what == kJuidPair) {
    screen.setJUID(how);
  } else if (GInstancesArray* items = screen.Instances()) {
    items->Add(std::move(what), std::move(how));
  }
}

void finish(Node& screen) {
  if (isUnsetJuid(screen.jUID()))
    screen.setJUID(MakeUID(screen.Kind()));
}

} // namespace

bool WriteNodeHeader(BinaryFile& file, Node& screen) {
  if (!isPublish())
    return false;
  try {
    const int c = pairCount(screen);
    if (c > 32767)
      throw Error(err::Overflow, errorDescription(err::Overflow));
    PutString(file, screen.Kind());
    PutString(file, screen.Description());
    PutInt16(file, std::int16_t(c));
    if (GInstancesArray* items = screen.Instances()) {
      for (int i = 1; i <= items->Count(); ++i) {
        if (items->isBlank(i))
          continue;
        PutString(file, items->What(i));
        PutString(file, items->How(i));
      }
    }
    PutString(file, kJuidPair);
    PutString(file, screen.jUID());
    if (GInstancesArray* items = screen.Instances())
      items->setChanged(false);
    return true;
  } catch (...) {
    return false;
  }
}

bool WriteNodeHeader(MessageChannel& channel, Node& screen) {
  if (!isPublish())
    return false;
  try {
    char count[16];
    std::snprintf(count, sizeof count, "%05d", pairCount(screen));
    if (!channel.send(screen.Kind()) || !channel.send(screen.Description()) || !channel.send(count))
      return false;
    if (GInstancesArray* items = screen.Instances()) {
      for (int i = 1; i <= items->Count(); ++i) {
        if (!items->isBlank(i) && (!channel.send(items->What(i)) || !channel.send(items->How(i))))
          return false;
      }
    }
    if (!channel.send(kJuidPair) || !channel.send(screen.jUID()))
      return false;
    if (GInstancesArray* items = screen.Instances())
      items->setChanged(false);
    return true;
  } catch (...) {
    return false;
  }
}

bool ReadNodeHeader(BinaryFile& file, Node& screen) {
  try {
    screen.setDescription(GetString(file));
    const int c = GetInt16(file);
    // Every pair takes at least two empty Str fields.
    if (c < 0 || std::int64_t(c) * 8 > file.remaining())
      throw corruptFile("Too many placed items");
    for (int i = 0; i < c; ++i) {
      std::string what = GetString(file);
      std::string how = GetString(file);
      takePair(screen, std::move(what), std::move(how));
    }
    finish(screen);
    return true;
  } catch (...) {
    return false;
  }
}

bool ReadNodeHeader(MessageChannel& channel, Node& screen) {
  try {
    std::string text;
    if (!channel.receive(text))
      return false;
    screen.setDescription(text);
    if (!channel.receive(text))
      return false;
    const double c = leadingNumber(text);
    if (c < 0 || c > 32767)
      return false;
    for (int i = 0; i < int(c); ++i) {
      std::string what;
      std::string how;
      if (!channel.receive(what) || !channel.receive(how))
        return false;
      takePair(screen, std::move(what), std::move(how));
    }
    finish(screen);
    return true;
  } catch (...) {
    return false;
  }
}

} // namespace qz
