#include "model/core/QuestionFileCodec.h"

#include "model/core/BinaryFile.h"
#include "model/core/FieldIO.h"
#include "model/core/FileNames.h"
#include "model/core/FixedText.h"
#include "model/core/Identifiers.h"
#include "model/core/KindRegistry.h"
#include "model/core/NErrorGeneric.h"
#include "model/core/QFile.h"
#include "model/core/RErrorGeneric.h"
#include "platform/core/CommonDialog.h"
#include "platform/core/Error.h"
#include "platform/core/Pointer.h"
#include "platform/core/Role.h"
#include "shell/core/Progress.h"
#include "shell/core/Settings.h"
#include "shell/core/TextUtils.h"
#include "shell/core/TypeTables.h"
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

bool readUnknownRecord(Node& node, BinaryFile& file, std::int64_t length,
                       std::vector<Problem>& problems) {
  return static_cast<NErrorGeneric&>(node).ReadIn(file, length, problems);
}

bool readUnknownRecord(Resource& resource, BinaryFile& file, std::int64_t length,
                       std::vector<Problem>&) {
  return static_cast<RErrorGeneric&>(resource).ReadIn(file, length);
}

std::string unreadableRecord(const std::string& what, bool unknown, int number) {
  return std::string("Unable to read ") + (unknown ? "unrecognised " : "") + what + " " +
         numberText(number) + ". File may be corrupted.";
}

std::int16_t count16(std::size_t count) {
  if (count > 32767)
    throw Error(err::Overflow, errorDescription(err::Overflow));
  return std::int16_t(count);
}

Error asError(const std::exception& e) {
  if (const auto* error = dynamic_cast<const Error*>(&e))
    return *error;
  if (dynamic_cast<const std::bad_alloc*>(&e))
    return Error(7, "Out of memory");
  return Error(err::InvalidCall, e.what());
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

using OnOff = QFile::OnOff;

// Reads the file into the set; the file is closed on every path out.
ReadReport decode(QFile& set, BinaryFile& file, const std::string& path, ReadDepth depth) {
  const bool probe = depth == ReadDepth::HeaderOnly;
  PointerScope busy(PointerShape::Busy);
  std::unique_ptr<ProgressSink> progress;
  if (!probe) {
    progress = openProgress();
    progress->Maximum(progressValue(file.length()), "Loading File");
  }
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
    GetString(file); // the header text says nothing a reader needs
    set.setBranding(GetFixed(file, kBrandingWidth));
    set.setJUIDCreated(GetFixed(file, kJuidLength));
    set.setJUIDModified(GetFixed(file, kJuidLength));
    set.setJUIDPublished(GetFixed(file, kJuidLength));
    const bool published = isSetFixed(set.jUIDPublished());
    if (isPublish() && endsWithEgo(path) && published)
      return refuse("Cannot open " + path + ".\rThis file may be a published test.",
                    Icon::Critical);
    if (!published && (!isPublish() || !endsWithEgo(path)))
      return refuse("Cannot open " + path + ".\rThis file may not have been published.",
                    Icon::Critical);

    const int n = GetInt16(file);
    const int r = GetInt16(file);
    if (n < 0 || r < 0)
      throw corruptFile("Negative record count");
    set.setHName(URLDecode(GetString(file)));
    set.setPointsPer(GetInt16(file));
    set.setTimeLimit(GetInt16(file));
    set.setOnOffNumber(OnOff::FeedbackEach, GetInt16(file));
    set.setOnOffNumber(OnOff::FeedbackReview, GetInt16(file));
    set.setOnOffNumber(OnOff::FeedbackFinal, GetInt16(file));
    set.setTries(GetInt16(file));
    set.setOnOffNumber(OnOff::AllowSkip, GetInt16(file));
    set.setOnOffNumber(OnOff::AllowJump, GetInt16(file));
    set.setOnOffNumber(OnOff::ShowWhere, GetInt16(file));
    set.setMaxAnswers(GetInt16(file));
    const int k = GetInt16(file);
    // Every name takes at least its four-byte length.
    if (k < 0 || std::int64_t(k) * 4 > file.remaining())
      throw corruptFile("Too many names");
    set.FlushNames();
    for (int i = 0; i < k; ++i)
      set.AddName(GetString(file));

    const std::string next = GetString(file);
    if (next == kHeaderEnd) {
      if (probe) {
        file.close();
        report.ok = true;
        return report;
      }
      if (isPublish())
        report.problems.push_back(
            problem("This file was created or modified\rin an earlier version of Quenza.",
                    Buttons::Ok, Icon::Exclamation));
    } else {
      set.setFeedbackPrefs(next);
      set.setMoreParameters(GetString(file));
      set.setOnOffNumber(OnOff::DontAnswer, GetInt16(file));
      set.setCoerceMultrStyle(GetInt16(file));
      const bool endMark = GetString(file) == kHeaderEnd;
      if (!endMark) {
        // The probe reports the newer layout as the reason it gives up; a
        // whole read asks (publisher) or warns (learner) and reads on.
        if (isPublish())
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
      const auto object = make(GetString(file));
      bool ok;
      if (object->isGeneric()) {
        unknownMet = true;
        file.seek(start);
        ok = readUnknownRecord(*object, file, end - start, report.problems);
      } else {
        ok = object->ReadIn(file);
      }
      file.setReadLimit(std::nullopt);
      return std::pair{object, ok};
    };
    for (int j = 1; j <= n; ++j) {
      const auto [node, ok] =
          readRecord(j - 1, [&](const std::string& tag) { return NewNode(tag, &set); });
      if (!ok)
        return refuse(unreadableRecord("question", node->isGeneric(), j), Icon::None);
      const int type = nodeTypeIndex(node->Kind());
      node->Pict = nodeTypePicture(type, false);
      node->SmallPict = nodeTypePicture(type, true);
      set.Nodes.Add(node);
      progress->Done(progressValue(file.position()));
    }
    for (int j = 1; j <= r; ++j) {
      const auto [resource, ok] =
          readRecord(n + j - 1, [](const std::string& tag) { return NewResource(tag); });
      if (!ok)
        return refuse(unreadableRecord("resource", resource->isGeneric(), j), Icon::None);
      resource->Pict = resource->isGeneric()
                           ? nodeTypePicture(0, false)
                           : resourceTypePicture(resourceTypeIndex(resource->Kind()), false);
      set.Resources.Add(resource);
      progress->Done(progressValue(file.position()));
    }
    if (unknownMet)
      report.problems.push_back(
          problem("Some of the nodes or resources couldn't be read\rby this version of Quenza. "
                  "You have not lost any\rdata, and the nodes will be available in full "
                  "when\raccessed by a more recent version of this software."));

    file.close();
    set.setFileName(path);
    set.setOrigin(TestOrigin::inFolder(FolderOf(path)));
    set.setChanged(false);
    report.ok = true;
    return report;
  } catch (const std::exception& e) {
    const Error error = asError(e);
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

ReadReport readQuestionFile(QFile& set, const std::string& rawPath, ReadDepth depth) {
  const std::string path = unquote(rawPath);
  if (!set.FileName().empty())
    return refused(overOpened());
  if (!isFile(path))
    return refused(problem("Cannot open " + path + ".\rFile does not exist.", Buttons::Ok,
                           Icon::Critical, {}, err::FileNotFound));
  BinaryFile file;
  try {
    file = BinaryFile::open(path, BinaryFile::Access::Read);
  } catch (const Error& e) {
    return refused(
        problem("Couldn't open " + path + "\r(" + numberText(e.number()) + ") " + e.description(),
                Buttons::Ok, Icon::Critical, "Couldn't open file", e.number()));
  }
  return decode(set, file, path, depth);
}

ReadReport readQuestionFile(QFile& set, BinaryFile& file, const std::string& path,
                            ReadDepth depth) {
  if (!set.FileName().empty())
    return refused(overOpened());
  return decode(set, file, path, depth);
}

// --- writing

void rememberGoodQuestionFile(const std::string& path) {
  writeSetting("Startup", "LastGood", path);
  setCommonDialogFolder(FolderOf(path));
}

void encodeQuestionFile(const QFile& set, BinaryFile& file, ProgressSink& progress) {
  const int n = set.Nodes.Count();
  const int r = set.Resources.Count();
  PutString(file, headerText());
  PutFixed(file, set.Branding(), kBrandingWidth);
  PutFixed(file, set.jUIDCreated(), kJuidLength);
  PutFixed(file, set.jUIDModified(), kJuidLength);
  PutFixed(file, set.jUIDPublished(), kJuidLength);
  PutInt16(file, count16(std::size_t(n)));
  PutInt16(file, count16(std::size_t(r)));
  PutString(file, URLEncode(set.HName()));
  PutInt16(file, set.PointsPer());
  PutInt16(file, set.timeLimit());
  PutInt16(file, set.onOffNumber(OnOff::FeedbackEach));
  PutInt16(file, set.onOffNumber(OnOff::FeedbackReview));
  PutInt16(file, set.onOffNumber(OnOff::FeedbackFinal));
  PutInt16(file, set.Tries());
  PutInt16(file, set.onOffNumber(OnOff::AllowSkip));
  PutInt16(file, set.onOffNumber(OnOff::AllowJump));
  PutInt16(file, set.onOffNumber(OnOff::ShowWhere));
  PutInt16(file, set.MaxAnswers());
  progress.Done(1);
  PutInt16(file, count16(std::size_t(set.NameCount())));
  for (int i = 1; i <= set.NameCount(); ++i)
    PutString(file, set.Name(i));
  PutString(file, set.FeedbackPrefs());
  PutString(file, set.MoreParameters());
  PutInt16(file, set.onOffNumber(OnOff::DontAnswer));
  PutInt16(file, set.CoerceMultrStyle());
  PutString(file, kHeaderEnd);

  std::vector<std::int64_t> offsets;
  offsets.reserve(std::size_t(n + r) + 1);
  std::int32_t step = 2;
  for (const NodeRef& node : set.Nodes) {
    offsets.push_back(file.position() + 1);
    progress.Done(step++);
    if (!node->WriteOut(file))
      throw RecordNotWritten();
  }
  for (const ResourceRef& resource : set.Resources) {
    offsets.push_back(file.position() + 1);
    progress.Done(step++);
    if (!resource->WriteOut(file))
      throw RecordNotWritten();
  }
  if (n + r >= 1) {
    offsets.push_back(file.position() + 1);
    if (offsets.back() > kLargestOffset)
      throw Error(err::Overflow, "File too large for its record offsets");
    std::string trailer = kOffsetsMark;
    char number[16];
    for (const std::int64_t offset : offsets) {
      std::snprintf(number, sizeof number, "%08lld", static_cast<long long>(offset));
      trailer += number;
    }
    file.write(trailer);
  }
}

SaveReport writeQuestionFile(QFile& set, const std::optional<std::string>& target,
                             bool keepPublished) {
  SaveReport report;
  if (!isPublish())
    return report;
  const std::string path = target ? *target : set.FileName();
  PointerScope busy(PointerShape::Busy);
  // A file already at the path is kept aside until the new one is complete,
  // so a failed save leaves it as it was.
  std::string backup;
  if (isFile(path)) {
    backup = backupPathOf(path);
    std::error_code ec;
    std::filesystem::remove(backup, ec);
    if (std::rename(path.c_str(), backup.c_str()) != 0) {
      report.problems.push_back(problem("Unable to create temporary file\r" + backup, Buttons::Ok,
                                        Icon::Critical, "Couldn't save file"));
      return report;
    }
  }

  const std::string previousPublished = set.jUIDPublished();
  auto progress = openProgress();
  progress->Maximum(set.Nodes.Count() + set.Resources.Count() + 1, "Saving File");
  BinaryFile file;
  const auto undo = [&] {
    try {
      file.close();
    } catch (...) {
    }
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (!backup.empty())
      std::rename(backup.c_str(), path.c_str());
    set.setJUIDPublished(previousPublished);
  };

  try {
    file = BinaryFile::open(path, BinaryFile::Access::Write);
    if (!keepPublished)
      set.setJUIDPublished(MakeUID("PUBLISHD"));
    encodeQuestionFile(set, file, *progress);
    file.close();
  } catch (const RecordNotWritten&) {
    // The record has already said why.
    undo();
    return report;
  } catch (const std::exception& e) {
    undo();
    const Error error = asError(e);
    report.problems.push_back(problem(
        "Error (" + numberText(error.number()) + ") saving " + path + "\r" + error.description(),
        Buttons::Ok, Icon::Critical, "Couldn't save file", error.number()));
    return report;
  }

  report.written = true;
  set.setChanged(false);
  if (!backup.empty() && std::remove(backup.c_str()) != 0 && errno != ENOENT) {
    const Error error = errorFromErrno(errno, backup);
    report.problems.push_back(problem("Unable to delete temporary file " + backup + " (" +
                                          numberText(error.number()) + ")\r" + error.description(),
                                      Buttons::Ok, Icon::None, {}, error.number()));
  }
  return report;
}

} // namespace qz
