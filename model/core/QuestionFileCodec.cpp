#include "model/core/QuestionFileCodec.h"

#include "model/core/BinaryFile.h"
#include "model/core/FieldIO.h"
#include "model/core/FileNames.h"
#include "model/core/FixedText.h"
#include "model/core/Identifiers.h"
#include "model/core/KindRegistry.h"
#include "model/core/NErrorGeneric.h"
#include "model/core/QuestionSet.h"
#include "model/core/RErrorGeneric.h"
#include "platform/core/CommonDialog.h"
#include "platform/core/Error.h"
#include "platform/core/WholeFile.h"
#include "shell/core/Log.h"
#include "shell/core/Progress.h"
#include "shell/core/Settings.h"
#include "shell/core/TextUtils.h"
#include "shell/core/URLCoding.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace qz {

namespace {

constexpr std::size_t kBrandingWidth = 48;
const char* const kHeaderEnd = "%HEADEREND";
const char* const kOffsetsMark = "OFFSETS:";
constexpr std::int64_t kOffsetDigits = 8;
// The largest position eight digits can give.
constexpr std::int64_t kLargestOffset = 99999999;

const std::string& headerText() {
  static const std::string text =
      "Quenza Questions. File format " + fixedText("1.1 - please do not edit", 35);
  return text;
}

std::string unquote(std::string path) {
  if (!path.empty() && path.front() == '"')
    path.erase(0, 1);
  if (!path.empty() && path.back() == '"')
    path.pop_back();
  return path;
}

bool isFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

bool endsWithEgo(const std::string& path) {
  return path.size() >= 4 && upperCase(path.substr(path.size() - 4)) == ".EGO";
}

// The file beside the own file that keeps the previous version during a save:
// a three-letter extension becomes ".tmp", any other name gets ".tmp" added.
std::string backupPathOf(const std::string& path) {
  const auto slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string backup = path + ".tmp";
  if (name.size() >= 5 && name[name.size() - 4] == '.' &&
      name.substr(name.size() - 3).find('.') == std::string::npos)
    backup = path.substr(0, path.size() - 4) + ".tmp";
  return backup == path ? path + ".tmp" : backup;
}

std::int32_t progressValue(std::int64_t value) {
  return std::int32_t(std::min<std::int64_t>(value, INT32_MAX));
}

std::string numberText(std::int64_t n) { return std::to_string(n); }

// A record's writer refused (it has already said why).
struct RecordNotWritten {};

// An unknown kind's record is kept whole, its tag included.
RecordRead kept(bool ok) {
  return ok ? RecordRead::read() : RecordRead::failed(corruptFile("Unrecognised record not kept"));
}

RecordRead readUnknownRecord(Node& node, BinaryFile& file, std::int64_t length,
                             std::vector<Problem>& problems) {
  return kept(static_cast<NErrorGeneric&>(node).readIn(file, length, problems));
}

RecordRead readUnknownRecord(Resource& resource, BinaryFile& file, std::int64_t length,
                             std::vector<Problem>&) {
  return kept(static_cast<RErrorGeneric&>(resource).readIn(file, length));
}

// The box names the record; the log also says why it could not be read.
std::string unreadableRecord(const std::string& what, bool unknown, int number,
                             const std::string& path, const RecordRead& read) {
  const std::string named = std::string("Unable to read ") + (unknown ? "unrecognised " : "") +
                            what + " " + numberText(number);
  const Error& failure = read.failure();
  writeLog(named + " of " + path + ": (" + numberText(failure.number()) + ") " +
               failure.description(),
           2);
  return named + ". File may be corrupted.";
}

std::int16_t count16(std::size_t count) {
  if (count > 32767)
    throw Error(err::overflow, errorDescription(err::overflow));
  return std::int16_t(count);
}

// The offsets of a file whose trailer was found at `trailer` (0-based): one
// position (from 1) per record and the trailer's own, each eight digits, the
// first after the header (which ends before `headerEnd`), each after the one
// before and none past the trailer.
std::vector<std::int64_t> readOffsets(BinaryFile& file, int records, std::int64_t headerEnd,
                                      std::int64_t trailer) {
  std::vector<std::int64_t> offsets;
  offsets.reserve(std::size_t(records) + 1);
  std::int64_t previous = headerEnd;
  for (int i = 0; i <= records; ++i) {
    const std::string digits = file.readBytes(std::size_t(kOffsetDigits));
    std::int64_t offset = 0;
    for (const char c : digits) {
      if (c < '0' || c > '9')
        throw corruptFile("Bad record offset");
      offset = offset * 10 + (c - '0');
    }
    if (offset <= previous || offset > trailer + 1)
      throw corruptFile("Bad record offset");
    offsets.push_back(offset);
    previous = offset;
  }
  return offsets;
}

} // namespace

// --- reading

namespace {

using OnOff = QuestionSet::OnOff;

// Reads the file into the set; the file is closed on every path out.
ReadReport decode(QuestionSet& set, BinaryFile& file, const std::string& path, ReadPurpose purpose,
                  ReadDepth depth, ProgressSink* shownProgress) {
  const bool forPublisher = purpose == ReadPurpose::Publisher;
  const bool probe = depth == ReadDepth::HeaderOnly;
  SilentProgress silent;
  ProgressSink& progress = shownProgress && !probe ? *shownProgress : silent;
  progress.maximum(progressValue(file.length()), "Loading File");
  ReadReport report;
  const auto refuse = [&](const std::string& text, Icon icon, const std::string& title = {},
                          int number = 0) {
    file.setReadLimit(std::nullopt);
    try {
      file.close();
    } catch (...) {
    }
    report.ok = false;
    report.problems.push_back(problem(text, Buttons::Ok, icon, title, number));
    return report;
  };
  try {
    getString(file); // the header text says nothing a reader needs
    set.setBranding(getFixed(file, kBrandingWidth));
    set.setJUIDCreated(getFixed(file, kJuidLength));
    set.setJUIDModified(getFixed(file, kJuidLength));
    set.setJUIDPublished(getFixed(file, kJuidLength));
    const bool published = isSetFixed(set.jUIDPublished());
    if (forPublisher && endsWithEgo(path) && published)
      return refuse("Cannot open " + path + ".\rThis file may be a published test.",
                    Icon::Critical);
    if (!published && (!forPublisher || !endsWithEgo(path)))
      return refuse("Cannot open " + path + ".\rThis file may not have been published.",
                    Icon::Critical);

    const int n = getInt16(file);
    const int r = getInt16(file);
    if (n < 0 || r < 0)
      throw corruptFile("Negative record count");
    set.setHName(urlDecode(getString(file)));
    set.setPointsPer(getInt16(file));
    set.setTimeLimit(getInt16(file));
    set.setOnOffNumber(OnOff::FeedbackEach, getInt16(file));
    set.setOnOffNumber(OnOff::FeedbackReview, getInt16(file));
    set.setOnOffNumber(OnOff::FeedbackFinal, getInt16(file));
    set.setTries(getInt16(file));
    set.setOnOffNumber(OnOff::AllowSkip, getInt16(file));
    set.setOnOffNumber(OnOff::AllowJump, getInt16(file));
    set.setOnOffNumber(OnOff::ShowWhere, getInt16(file));
    set.setMaxAnswers(getInt16(file));
    const int k = getInt16(file);
    // Every name takes at least its four-byte length.
    if (k < 0 || std::int64_t(k) * 4 > file.remaining())
      throw corruptFile("Too many names");
    set.flushNames();
    for (int i = 0; i < k; ++i)
      set.addName(getString(file));

    const std::string next = getString(file);
    if (next == kHeaderEnd) {
      if (probe) {
        file.close();
        report.ok = true;
        return report;
      }
      if (forPublisher)
        report.problems.push_back(
            problem("This file was created or modified\rin an earlier version of Quenza.",
                    Buttons::Ok, Icon::Exclamation));
    } else {
      set.setFeedbackPrefs(next);
      set.setMoreParameters(getString(file));
      set.setOnOffNumber(OnOff::DontAnswer, getInt16(file));
      set.setCoerceMultrStyle(getInt16(file));
      const bool endMark = getString(file) == kHeaderEnd;
      if (!endMark) {
        // The probe reports the newer layout as the reason it gives up; a
        // whole read asks (publisher) or warns (learner) and reads on.
        if (forPublisher)
          report.problems.push_back(
              problem("This file appears to have been created\ror modified in a different "
                      "version of Quenza.\rIf you save changes to it some features\rmay be "
                      "lost. Continue opening?",
                      probe ? Buttons::Ok : Buttons::YesNo, Icon::Exclamation));
        else
          report.problems.push_back(problem("Warning. This question set may be intended\rfor a "
                                            "newer version of Quenza Receiver.",
                                            Buttons::Ok, Icon::Exclamation));
      }
      if (probe) {
        file.close();
        report.ok = endMark;
        return report;
      }
    }

    const int records = n + r;
    std::vector<std::int64_t> offsets;
    if (records >= 1) {
      const std::int64_t headerEnd = file.position();
      const std::int64_t trailer = file.length() - kOffsetDigits * (records + 2);
      bool found = trailer >= 0;
      if (found) {
        file.seek(trailer);
        found = file.readBytes(std::size_t(kOffsetDigits)) == kOffsetsMark;
      }
      if (!found)
        return refuse("Cannot open " + path + ".\rOffsets not at expected position.",
                      Icon::Critical);
      offsets = readOffsets(file, records, headerEnd, trailer);
    }

    bool unknownMet = false;
    // Reads the record between two offsets (0-based over the screens, then the
    // resources); an unknown kind keeps the whole record, its tag included.
    const auto readRecord = [&](int index, auto make) {
      const std::int64_t start = offsets[std::size_t(index)] - 1;
      const std::int64_t end = offsets[std::size_t(index + 1)] - 1;
      file.seek(start);
      file.setReadLimit(end);
      const auto object = make(getString(file));
      RecordRead read = RecordRead::read();
      if (object->isGeneric()) {
        unknownMet = true;
        file.seek(start);
        read = readUnknownRecord(*object, file, end - start, report.problems);
      } else {
        read = object->readIn(file);
      }
      file.setReadLimit(std::nullopt);
      return std::pair{object, std::move(read)};
    };
    for (int j = 1; j <= n; ++j) {
      const auto [node, read] =
          readRecord(j - 1, [&](const std::string& tag) { return newNode(tag, &set); });
      if (!read)
        return refuse(unreadableRecord("question", node->isGeneric(), j, path, read), Icon::None);
      set.nodes.add(node);
      progress.done(progressValue(file.position()));
    }
    for (int j = 1; j <= r; ++j) {
      const auto [resource, read] =
          readRecord(n + j - 1, [](const std::string& tag) { return newResourceToRead(tag); });
      if (!read)
        return refuse(unreadableRecord("resource", resource->isGeneric(), j, path, read),
                      Icon::None);
      set.resources.add(resource);
      progress.done(progressValue(file.position()));
    }
    if (unknownMet)
      report.problems.push_back(
          problem("Some of the nodes or resources couldn't be read\rby this version of Quenza. "
                  "You have not lost any\rdata, and the nodes will be available in full "
                  "when\raccessed by a more recent version of this software."));

    file.close();
    set.setFileName(path);
    set.setOrigin(TestOrigin::inFolder(folderOf(path)));
    set.setChanged(false);
    report.ok = true;
    return report;
  } catch (const std::exception& e) {
    const Error error = errorOf(e);
    return refuse("Couldn't open " + path + "\r(" + numberText(error.number()) + ") " +
                      error.description(),
                  Icon::Critical, "Couldn't open file", error.number());
  }
}

ReadReport refused(Problem problem) {
  ReadReport report;
  report.problems.push_back(std::move(problem));
  return report;
}

Problem overOpened() {
  return problem("Trying to over-open a file!", Buttons::Ok, Icon::Critical, "Serious error");
}

} // namespace

ReadReport readQuestionFile(QuestionSet& set, const std::string& rawPath, ReadPurpose purpose,
                            ReadDepth depth, ProgressSink* progress) {
  const std::string path = unquote(rawPath);
  if (!set.fileName().empty())
    return refused(overOpened());
  if (!isFile(path))
    return refused(problem("Cannot open " + path + ".\rFile does not exist.", Buttons::Ok,
                           Icon::Critical, {}, err::fileNotFound));
  BinaryFile file;
  try {
    file = BinaryFile::open(path, BinaryFile::Access::Read);
  } catch (const Error& e) {
    return refused(
        problem("Couldn't open " + path + "\r(" + numberText(e.number()) + ") " + e.description(),
                Buttons::Ok, Icon::Critical, "Couldn't open file", e.number()));
  }
  return decode(set, file, path, purpose, depth, progress);
}

ReadReport readQuestionFile(QuestionSet& set, BinaryFile& file, const std::string& path,
                            ReadPurpose purpose, ReadDepth depth, ProgressSink* progress) {
  if (!set.fileName().empty())
    return refused(overOpened());
  return decode(set, file, path, purpose, depth, progress);
}

// --- writing

void rememberGoodQuestionFile(const std::string& path) {
  writeSetting("Startup", "LastGood", path);
  setCommonDialogFolder(folderOf(path));
}

void encodeQuestionFile(const QuestionSet& set, BinaryFile& file, ProgressSink& progress) {
  const int n = set.nodes.count();
  const int r = set.resources.count();
  putString(file, headerText());
  putFixed(file, set.branding(), kBrandingWidth);
  putFixed(file, set.jUIDCreated(), kJuidLength);
  putFixed(file, set.jUIDModified(), kJuidLength);
  putFixed(file, set.jUIDPublished(), kJuidLength);
  putInt16(file, count16(std::size_t(n)));
  putInt16(file, count16(std::size_t(r)));
  putString(file, urlEncode(set.hName()));
  putInt16(file, set.pointsPer());
  putInt16(file, set.timeLimit());
  putInt16(file, set.onOffNumber(OnOff::FeedbackEach));
  putInt16(file, set.onOffNumber(OnOff::FeedbackReview));
  putInt16(file, set.onOffNumber(OnOff::FeedbackFinal));
  putInt16(file, set.tries());
  putInt16(file, set.onOffNumber(OnOff::AllowSkip));
  putInt16(file, set.onOffNumber(OnOff::AllowJump));
  putInt16(file, set.onOffNumber(OnOff::ShowWhere));
  putInt16(file, set.maxAnswers());
  progress.done(1);
  putInt16(file, count16(std::size_t(set.nameCount())));
  for (int i = 1; i <= set.nameCount(); ++i)
    putString(file, set.name(i));
  putString(file, set.feedbackPrefs());
  putString(file, set.moreParameters());
  putInt16(file, set.onOffNumber(OnOff::DontAnswer));
  putInt16(file, set.coerceMultrStyle());
  putString(file, kHeaderEnd);

  std::vector<std::int64_t> offsets;
  offsets.reserve(std::size_t(n + r) + 1);
  std::int32_t step = 2;
  for (const NodeRef& node : set.nodes) {
    offsets.push_back(file.position() + 1);
    progress.done(step++);
    if (!node->writeOut(file))
      throw RecordNotWritten();
  }
  for (const ResourceRef& resource : set.resources) {
    offsets.push_back(file.position() + 1);
    progress.done(step++);
    if (!resource->writeOut(file))
      throw RecordNotWritten();
  }
  if (n + r >= 1) {
    offsets.push_back(file.position() + 1);
    if (offsets.back() > kLargestOffset)
      throw Error(err::overflow, "File too large for its record offsets");
    std::string trailer = kOffsetsMark;
    char number[16];
    for (const std::int64_t offset : offsets) {
      std::snprintf(number, sizeof number, "%08lld", static_cast<long long>(offset));
      trailer += number;
    }
    file.write(trailer);
  }
}

SaveReport writeQuestionFile(QuestionSet& set, const std::optional<std::string>& target,
                             bool keepPublished, ProgressSink* shownProgress) {
  SaveReport report;
  const std::string named = target ? *target : set.fileName();
  const auto tellError = [&](const Error& error) {
    report.problems.push_back(problem(
        "Error (" + numberText(error.number()) + ") saving " + named + "\r" + error.description(),
        Buttons::Ok, Icon::Critical, "Couldn't save file", error.number()));
  };
  // A link keeps its place: the file behind it is the one written.
  std::string path;
  try {
    path = fileBehindLinks(named);
  } catch (const Error& e) {
    tellError(e);
    return report;
  }
  // A file already at the path is kept aside until the new one is complete,
  // so a failed save leaves it as it was.
  std::optional<FileKeptAside> old;
  if (isFile(path)) {
    old.emplace(path, backupPathOf(path));
    if (!old->ok()) {
      report.problems.push_back(problem("Unable to create temporary file\r" + old->aside(),
                                        Buttons::Ok, Icon::Critical, "Couldn't save file"));
      return report;
    }
  }

  const std::string previousPublished = set.jUIDPublished();
  SilentProgress silent;
  ProgressSink& progress = shownProgress ? *shownProgress : silent;
  progress.maximum(set.nodes.count() + set.resources.count() + 1, "Saving File");
  BinaryFile file;
  const auto undo = [&] {
    try {
      file.close();
    } catch (...) {
    }
    if (old) {
      old->putBack();
    } else {
      std::error_code ec;
      std::filesystem::remove(path, ec);
    }
    set.setJUIDPublished(previousPublished);
  };

  try {
    file = BinaryFile::open(path, BinaryFile::Access::Write);
    if (!keepPublished)
      set.setJUIDPublished(makeUID("PUBLISHD"));
    encodeQuestionFile(set, file, progress);
    file.close();
  } catch (const RecordNotWritten&) {
    // The record has already said why.
    undo();
    return report;
  } catch (const std::exception& e) {
    undo();
    tellError(errorOf(e));
    return report;
  }

  report.written = true;
  set.setChanged(false);
  if (const int failure = old ? old->drop() : 0; failure != 0) {
    const Error error = errorFromErrno(failure, old->aside());
    report.problems.push_back(problem("Unable to delete temporary file " + old->aside() + " (" +
                                          numberText(error.number()) + ")\r" + error.description(),
                                      Buttons::Ok, Icon::None, {}, error.number()));
  }
  return report;
}

} // namespace qz
