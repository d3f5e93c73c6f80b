#pragma once

#include "model/core/Picture.h"
#include "model/core/RecordRead.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace qz {

class BinaryFile;
class MessageChannel;

// The member set every resource kind answers (`Resource`). Resources keep no
// parent: a resource may belong to several sets at once (a set and its clone).
// A kind plugs in through registerResourceKind (KindRegistry.h) from
// registerBuiltInKinds; the widget layer adds its picture (registerKindFace),
// how the kind is drawn on a screen and its dialog.
class Resource {
public:
  virtual ~Resource();
  Resource(const Resource&) = delete;
  Resource& operator=(const Resource&) = delete;

  // The kind code ("PICCY"; "ERROR" for a kind this version does not know).
  virtual std::string kind() const = 0;
  virtual std::string className() const = 0;
  virtual bool isGeneric() const { return false; }
  // Whether the kind's record travels to a question server's learners; a
  // test holding a resource that cannot is not offered at all.
  virtual bool hasSocketForm() const { return false; }

  virtual std::string description() const { return description_; }
  virtual void setDescription(const std::string& description);
  // The 32-character key under which a question set keeps the resource.
  // The key screens find the resource under (32 characters).
  virtual std::string jUID() const { return juid_; }
  virtual bool changed() const { return changed_; }
  // May the resource be placed on screens.
  virtual bool instanceAble() const = 0;
  virtual void selfCheck(std::int16_t position);
  // What a kind with no dialog of its own does when asked to be configured
  // (the kinds' dialogs are the widget layer's, model/ui/ResourceViews.h):
  // nothing, or the unknown kind's word that it cannot be configured.
  virtual void configure();
  // The end of the resource's life, when its last question set lets it go
  // (what it holds outside the program is released here; failures are logged).
  virtual void dispose() {}

  // The whole record, from its tag on, in a file at its current position or
  // as messages. Failures inside give False.
  bool writeOut(BinaryFile& file);
  bool writeOut(MessageChannel& channel);
  // The record after its tag; a failure says why.
  RecordRead readIn(BinaryFile& file);
  bool readIn(MessageChannel& channel);

  PictureRef pict;
  PictureRef smallPict;

  // While one lives on this thread, resources made leave their identifier
  // unset for a reader to fill (see newResourceToRead).
  class MadeForReader {
  public:
    MadeForReader();
    ~MadeForReader();
    MadeForReader(const MadeForReader&) = delete;
    MadeForReader& operator=(const MadeForReader&) = delete;
  };

protected:
  Resource();
  // A new identifier of that kind for a resource being made; unset when the
  // resource is made for a reader (newResourceToRead), whose record's jUID
  // replaces it before anyone sees it.
  static std::string freshJuid(const std::string& kind);
  void setOwnChanged(bool changed) { changed_ = changed; }

  // The head every record starts with in a file: the tag, the description,
  // the jUID.
  void putRecordHead(BinaryFile& file, const std::string& tag);
  // Takes the description (a plain field: the changed flag is the reader's)
  // and the jUID of a record that was read.
  void takeRecordHead(const std::string& description, std::string juid);

  // Records throw or give False on failure.
  virtual bool writeRecord(BinaryFile& file) = 0;
  virtual bool readRecord(BinaryFile& file) = 0;
  virtual bool sendRecord(MessageChannel& channel) = 0;
  virtual bool receiveRecord(MessageChannel& channel) = 0;

  std::string juid_;

private:
  void identifyAfterFailedRead();

  std::string description_;
  bool changed_ = false;
};

using ResourceRef = std::shared_ptr<Resource>;

} // namespace qz
