/*
 * Builds and parses the block that opens every screen record: the kind tag, the description, and
 * text pairs holding the non-blank placed items followed by the jUID pair. HeaderRecord describes
 * the fields once, and the file and message forms walk that description both to write and to read,
 * so the two forms stay in step. The public functions only pick a form and hand off. Every
 * failure, whether thrown or shown by form.ok(), becomes false.
 */
#include "model/core/NodeHeader.h"

#include "model/core/Identifiers.h"
#include "model/core/Node.h"
#include "model/core/RecordForms.h"

namespace qz {

namespace {

const char* const kJuidPair = "AJUID";

// The block after the kind tag, described once for the file and the message
// forms (RecordForms.h).
struct HeaderRecord {
  std::string description;
  TextPairs pairs; // the placed items' What and How, then ("AJUID", jUID)

  template <class Form, class Record> static void describe(Form& f, Record& r) {
    f.text(r.description);
    f.textPairs(r.pairs);
  }
};

HeaderRecord headerOf(const Node& screen) {
  HeaderRecord record{screen.description(), {}};
  if (const GInstancesArray* items = screen.instances()) {
    // Slots are 1-based and blank ones are skipped; with slots 1 and 3 filled, the pairs are slot
    // 1, slot 3, then AJUID.
    for (int i = 1; i <= items->count(); ++i) {
      if (!items->isBlank(i))
        record.pairs.emplace_back(items->what(i), items->how(i));
    }
  }
  // The jUID pair always goes last.
  record.pairs.emplace_back(kJuidPair, screen.jUID());
  return record;
}

void takePair(Node& screen, std::string what, std::string how) {
  // An "AJUID" pair goes to the jUID; any other pair goes to the placed items, or is dropped when
  // the kind has none.
  if (what == kJuidPair) {
    screen.setJUID(how);
  } else if (GInstancesArray* items = screen.instances()) {
    items->add(std::move(what), std::move(how));
  }
}

template <class Form> bool writeHeader(Form& form, Node& screen) {
  try {
    const HeaderRecord record = headerOf(screen);
    // The kind tag precedes the described block; readHeader does not read it, because the caller
    // has already taken it.
    form.text(screen.kind());
    HeaderRecord::describe(form, record);
    if (!form.ok())
      return false;
    // The items count as unchanged only after the form reports that everything went out.
    if (GInstancesArray* items = screen.instances())
      items->setChanged(false);
    return true;
  } catch (...) {
    return false;
  }
}

template <class Form> bool readHeader(Form& form, Node& screen) {
  try {
    HeaderRecord record;
    HeaderRecord::describe(form, record);
    if (!form.ok())
      return false;
    screen.setDescription(record.description);
    for (auto& [what, how] : record.pairs)
      takePair(screen, std::move(what), std::move(how));
    // A record without an AJUID pair, or with an unset one, gets a fresh id made for its kind.
    if (isUnsetJuid(screen.jUID()))
      screen.setJUID(makeUID(screen.kind()));
    return true;
  } catch (...) {
    return false;
  }
}

} // namespace

bool writeNodeHeader(BinaryFile& file, Node& screen) {
  FileWriter form(file);
  return writeHeader(form, screen);
}

bool writeNodeHeader(MessageChannel& channel, Node& screen) {
  MessageWriter form(channel);
  return writeHeader(form, screen);
}

bool readNodeHeader(BinaryFile& file, Node& screen) {
  FileReader form(file);
  return readHeader(form, screen);
}

bool readNodeHeader(MessageChannel& channel, Node& screen) {
  MessageReader form(channel);
  return readHeader(form, screen);
}

} // namespace qz
