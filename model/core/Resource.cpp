#include "model/core/Resource.h"

#include "shell/core/Debug.h"

namespace qz {

namespace {
ResourceConfigurer gConfigurer;
}

ResourceConfigurer setResourceConfigurer(ResourceConfigurer configurer) {
  auto previous = std::move(gConfigurer);
  gConfigurer = std::move(configurer);
  return previous;
}

Resource::Resource() { debugObj("Resource", true); }
Resource::~Resource() { debugObj("Resource", false); }

void Resource::setDescription(const std::string& description) {
  if (description_ == description)
    return;
  description_ = description;
  changed_ = true;
}

void Resource::SelfCheck(std::int16_t) {}

void Resource::Configure() {
  if (gConfigurer)
    gConfigurer(*this);
}

bool Resource::WriteOut(BinaryFile& file) {
  try {
    return writeRecord(file);
  } catch (...) {
    return false;
  }
}

bool Resource::WriteOut(MessageChannel& channel) {
  try {
    return sendRecord(channel);
  } catch (...) {
    return false;
  }
}

bool Resource::ReadIn(BinaryFile& file) {
  try {
    return readRecord(file);
  } catch (...) {
    return false;
  }
}

bool Resource::ReadIn(MessageChannel& channel) {
  try {
    return receiveRecord(channel);
  } catch (...) {
    return false;
  }
}

} // namespace qz
