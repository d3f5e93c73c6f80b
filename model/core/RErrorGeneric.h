#pragma once

#include "model/core/Resource.h"

#include <cstdint>
#include <string>

namespace qz {

// A resource of a kind this version does not know. It keeps its tag,
// description and jUID (the key screens find it under) and the rest of its
// record as read, and writes the record back byte for byte.
class RErrorGeneric final : public Resource {
public:
  RErrorGeneric();
  ~RErrorGeneric() override;

  std::string kind() const override { return "ERROR"; }
  std::string className() const override { return "RErrorGeneric"; }
  bool isGeneric() const override { return true; }
  bool changed() const override { return false; }
  bool instanceAble() const override { return false; }
  // Says the resource cannot be configured by this version.
  void configure() override;

  using Resource::readIn;
  // Reads the record of `length` bytes from its first byte (the tag's length field).
  bool readIn(BinaryFile& file, std::int64_t length);
  // The record's tag exactly as read.
  const std::string& recordTag() const { return tag_; }

protected:
  bool writeRecord(BinaryFile& file) override;
  bool readRecord(BinaryFile& file) override;
  bool sendRecord(MessageChannel& channel) override;
  bool receiveRecord(MessageChannel& channel) override;

private:
  std::string tag_;
  std::string rest_;
};

} // namespace qz
