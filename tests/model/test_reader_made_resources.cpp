// Resources made for a reader take their identifier from the record; one
// whose record fails still ends with an identifier of its kind.

#include "MemoryChannel.h"
#include "model/core/BinaryFile.h"
#include "model/core/Identifiers.h"
#include "model/core/KindRegistry.h"
#include "model/core/RPicture.h"
#include "testsupport/common/Bytes.h"
#include "testsupport/common/RoleScope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qz {
namespace {

using test::le16;
using test::str;

const std::string kStoredId = std::string("QZ001PICCY   ") + "0305261407000100000";

// A made identifier: 32 characters, the kind word after the installation tag.
void expectMadeFor(const std::string& kind, const std::string& juid, const std::string& name) {
  EXPECT_EQ(std::size_t(kJuidLength), juid.size()) << name;
  EXPECT_FALSE(isUnsetJuid(juid)) << name;
  EXPECT_EQ(kind, juid.substr(installationTag().size(), kind.size())) << name;
}

TEST(ReaderMadeResources, AResourceMadeOutsideReadingHasItsOwnIdentifier) {
  expectMadeFor("PICCY", newResource("PICCY")->jUID(), "newResource");
  expectMadeFor("PICCY", RPicture().jUID(), "constructed");
  {
    // The reader's factory leaves no lasting mark on the ones made after it.
    const auto read = newResourceToRead("PICCY");
    EXPECT_TRUE(read->jUID().empty());
  }
  expectMadeFor("PICCY", newResource("PICCY")->jUID(), "after a reader's");
}

struct FileCase {
  std::string name;
  std::string afterTag;
  bool ok;
  bool storedId; // else a made one
};

TEST(ReaderMadeResources, AFileRecordGivesItsIdentifierOrAFailedOneAMadeOne) {
  const std::vector<FileCase> cases = {
      {"whole record", str("Logo") + kStoredId + le16(0), true, true},
      {"nothing after the tag", "", false, false},
      {"ends inside the description", le16(9), false, false},
      {"ends before the identifier", str("Logo"), false, false},
      {"ends inside the identifier", str("Logo") + kStoredId.substr(0, 10), false, false},
      // The picture's reader takes the head only once the whole record is read.
      {"ends after the identifier", str("Logo") + kStoredId, false, false},
      {"ends inside the bitmap", str("Logo") + kStoredId + le16(-1) + "BM", false, false},
  };
  for (const FileCase& c : cases) {
    const auto resource = newResourceToRead("PICCY");
    BinaryFile file = BinaryFile::inMemory(c.afterTag);
    EXPECT_EQ(c.ok, resource->readIn(file).ok()) << c.name;
    if (c.storedId)
      EXPECT_EQ(kStoredId, resource->jUID()) << c.name;
    else
      expectMadeFor("PICCY", resource->jUID(), c.name);
  }
}

struct WireCase {
  std::string name;
  std::vector<std::string> messages;
  bool ok;
  bool storedId;
};

TEST(ReaderMadeResources, AReceivedRecordGivesItsIdentifierOrAFailedOneAMadeOne) {
  const test::RoleScope role(Role::Receiver);
  const std::vector<WireCase> cases = {
      {"whole record", {"Logo", kStoredId, "N"}, true, true},
      {"no messages", {}, false, false},
      {"description only", {"Logo"}, false, false},
      {"no flag", {"Logo", kStoredId}, false, false},
      {"header of the wrong length", {"Logo", kStoredId, "Y", "short", ""}, false, false},
  };
  for (const WireCase& c : cases) {
    test::MemoryChannel wire;
    wire.incoming.assign(c.messages.begin(), c.messages.end());
    MessageChannel channel = wire.channel();
    const auto resource = newResourceToRead("PICCY");
    EXPECT_EQ(c.ok, resource->readIn(channel)) << c.name;
    if (c.storedId)
      EXPECT_EQ(kStoredId, resource->jUID()) << c.name;
    else
      expectMadeFor("PICCY", resource->jUID(), c.name);
  }
}

} // namespace
} // namespace qz
