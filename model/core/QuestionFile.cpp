// The question-file format: the header, the screen and resource records, and
// the offset table that finds each record; with the save dialogs around it.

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
#include "platform/core/Messages.h"
#include "platform/core/Pointer.h"
#include "platform/core/Role.h"
#include "shell/core/CommandLine.h"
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

bool readUnknownRecord(Node& node, BinaryFile& file, std::int64_t length) {
  return static_cast<NErrorGeneric&>(node).ReadIn(file, length);
}

bool readUnknownRecord(Resource& resource, BinaryFile& file, std::int64_t length) {
  return static_cast<RErrorGeneric&>(resource).ReadIn(file, length);
}

std::string unreadableRecord(const std::string& what, bool unknown, int number) {
  return std::string("Unable to read ") + (unknown ? "unrecognised " : "") + what + " " +
         numberText(number) + ". File may be corrupted.";
}

void putFlag(BinaryFile& file, bool value) { PutInt16(file, value ? -1 : 0); }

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

bool QFile::ReadIn(const std::string& rawPath, bool probe) {
  const std::string path = unquote(rawPath);
  if (!fileName_.empty()) {
    msgBox("Trying to over-open a file!", Buttons::Ok, Icon::Critical, "Serious error");
    return false;
  }
  if (!isFile(path)) {
    msgBox("Cannot open " + path + ".\rFile does not exist.", Buttons::Ok, Icon::Critical);
    return false;
  }
  BinaryFile file;
  try {
    file = BinaryFile::open(path, BinaryFile::Access::Read);
  } catch (const Error& e) {
    msgBox("Couldn't open " + path + "\r(" + numberText(e.number()) + ") " + e.description(),
           Buttons::Ok, Icon::Critical, "Couldn't open file");
    return false;
  }
  return readFile(file, path, probe);
}

bool QFile::ReadIn(BinaryFile& file, const std::string& path, bool probe) {
  if (!fileName_.empty()) {
    msgBox("Trying to over-open a file!", Buttons::Ok, Icon::Critical, "Serious error");
    return false;
  }
  return readFile(file, path, probe);
}

bool QFile::readFile(BinaryFile& file, const std::string& path, bool probe) {
  PointerScope busy(PointerShape::Busy);
  std::unique_ptr<ProgressSink> progress;
  if (!probe) {
    progress = openProgress();
    progress->Maximum(progressValue(file.length()), "Loading File");
  }
  const auto refuse = [&](const std::string& text, Icon icon, const std::string& title = {}) {
    file.setReadLimit(std::nullopt);
    try {
      file.close();
    } catch (...) {
    }
    msgBox(text, Buttons::Ok, icon, title);
    return false;
  };
  try {
    GetString(file); // the header text says nothing a reader needs
    branding_ = GetFixed(file, kBrandingWidth);
    juidCreated_ = GetFixed(file, kJuidLength);
    juidModified_ = GetFixed(file, kJuidLength);
    juidPublished_ = GetFixed(file, kJuidLength);
    const bool published = isSetFixed(juidPublished_);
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
    hName_ = URLDecode(GetString(file));
    pointsPer_ = GetInt16(file);
    timeLimit_ = GetInt16(file);
    feedbackEach_ = GetInt16(file) != 0;
    feedbackReview_ = GetInt16(file) != 0;
    feedbackFinal_ = GetInt16(file) != 0;
    tries_ = GetInt16(file);
    allowSkip_ = GetInt16(file) != 0;
    allowJump_ = GetInt16(file) != 0;
    showWhere_ = GetInt16(file) != 0;
    maxAnswers_ = GetInt16(file);
    const int k = GetInt16(file);
    // Every name takes at least its four-byte length.
    if (k < 0 || std::int64_t(k) * 4 > file.remaining())
      throw corruptFile("Too many names");
    names_.clear();
    names_.reserve(std::size_t(k));
    for (int i = 0; i < k; ++i)
      names_.push_back(GetString(file));

    const std::string next = GetString(file);
    if (next == kHeaderEnd) {
      if (probe) {
        file.close();
        return true;
      }
      if (isPublish())
        msgBox("This file was created or modified\rin an earlier version of Quenza.", Buttons::Ok,
               Icon::Exclamation);
    } else {
      feedbackPrefs_ = next;
      moreParameters_ = GetString(file);
      dontAnswer_ = GetInt16(file) != 0;
      coerceMultrStyle_ = GetInt16(file);
      const bool endMark = GetString(file) == kHeaderEnd;
      if (probe) {
        file.close();
        return endMark;
      }
      if (!endMark) {
        if (isPublish()) {
          if (msgBox("This file appears to have been created\ror modified in a different version "
                     "of Quenza.\rIf you save changes to it some features\rmay be lost. Continue "
                     "opening?",
                     Buttons::YesNo, Icon::Exclamation) == Answer::No) {
            file.close();
            return false;
          }
          changed_ = true;
        } else {
          msgBox("Warning. This question set may be intended\rfor a newer version of Quenza "
                 "Receiver.",
                 Buttons::Ok, Icon::Exclamation);
        }
      }
    }

    if (isReceiver() && upperCase(GetSwitch("a")) == "OFF")
      dontAnswer_ = true;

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
        ok = readUnknownRecord(*object, file, end - start);
      } else {
        ok = object->ReadIn(file);
      }
      file.setReadLimit(std::nullopt);
      return std::pair{object, ok};
    };
    for (int j = 1; j <= n; ++j) {
      const auto [node, ok] =
          readRecord(j - 1, [&](const std::string& tag) { return NewNode(tag, this); });
      if (!ok)
        return refuse(unreadableRecord("question", node->isGeneric(), j), Icon::None);
      const int type = nodeTypeIndex(node->Kind());
      node->Pict = nodeTypePicture(type, false);
      node->SmallPict = nodeTypePicture(type, true);
      Nodes.Add(node);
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
      Resources.Add(resource);
      progress->Done(progressValue(file.position()));
    }
    if (unknownMet)
      msgBox("Some of the nodes or resources couldn't be read\rby this version of Quenza. You have "
             "not lost any\rdata, and the nodes will be available in full when\raccessed by a "
             "more recent version of this software.");

    file.close();
    fileName_ = path;
    writeSetting("Startup", "LastGood", path);
    setCommonDialogFolder(FolderOf(path));
    changed_ = false;
    return true;
  } catch (const std::exception& e) {
    const Error error = asError(e);
    return refuse("Couldn't open " + path + "\r(" + numberText(error.number()) + ") " +
                      error.description(),
                  Icon::Critical, "Couldn't open file");
  }
}

// --- writing

bool QFile::Save(const std::optional<std::string>& target, bool keepPublished) {
  if (!isPublish())
    return false;
  return writeFile(target ? *target : fileName_, keepPublished);
}

bool QFile::writeFile(const std::string& path, bool keepPublished) {
  PointerScope busy(PointerShape::Busy);
  // A file already at the path is kept aside until the new one is complete,
  // so a failed save leaves it as it was.
  std::string backup;
  if (isFile(path)) {
    backup = backupPathOf(path);
    std::error_code ec;
    std::filesystem::remove(backup, ec);
    if (std::rename(path.c_str(), backup.c_str()) != 0) {
      msgBox("Unable to create temporary file\r" + backup, Buttons::Ok, Icon::Critical,
             "Couldn't save file");
      return false;
    }
  }

  const std::string previousPublished = juidPublished_;
  const int n = Nodes.Count();
  const int r = Resources.Count();
  auto progress = openProgress();
  progress->Maximum(n + r + 1, "Saving File");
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
    juidPublished_ = previousPublished;
  };

  try {
    file = BinaryFile::open(path, BinaryFile::Access::Write);
    PutString(file, headerText());
    if (!keepPublished)
      setJUIDPublished(MakeUID("PUBLISHD"));
    PutFixed(file, branding_, kBrandingWidth);
    PutFixed(file, juidCreated_, kJuidLength);
    PutFixed(file, juidModified_, kJuidLength);
    PutFixed(file, juidPublished_, kJuidLength);
    PutInt16(file, count16(std::size_t(n)));
    PutInt16(file, count16(std::size_t(r)));
    PutString(file, URLEncode(hName_));
    PutInt16(file, pointsPer_);
    PutInt16(file, timeLimit_);
    putFlag(file, feedbackEach_);
    putFlag(file, feedbackReview_);
    putFlag(file, feedbackFinal_);
    PutInt16(file, tries_);
    putFlag(file, allowSkip_);
    putFlag(file, allowJump_);
    putFlag(file, showWhere_);
    PutInt16(file, maxAnswers_);
    progress->Done(1);
    PutInt16(file, count16(names_.size()));
    for (const std::string& name : names_)
      PutString(file, name);
    PutString(file, feedbackPrefs_);
    PutString(file, moreParameters_);
    putFlag(file, dontAnswer_);
    PutInt16(file, coerceMultrStyle_);
    PutString(file, kHeaderEnd);

    std::vector<std::int64_t> offsets;
    offsets.reserve(std::size_t(n + r) + 1);
    std::int32_t step = 2;
    for (const NodeRef& node : Nodes) {
      offsets.push_back(file.position() + 1);
      progress->Done(step++);
      if (!node->WriteOut(file)) {
        undo();
        return false;
      }
    }
    for (const ResourceRef& resource : Resources) {
      offsets.push_back(file.position() + 1);
      progress->Done(step++);
      if (!resource->WriteOut(file)) {
        undo();
        return false;
      }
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
    file.close();
  } catch (const std::exception& e) {
    undo();
    const Error error = asError(e);
    msgBox("Error (" + numberText(error.number()) + ") saving " + path + "\r" + error.description(),
           Buttons::Ok, Icon::Critical, "Couldn't save file");
    return false;
  }

  writeSetting("Startup", "LastGood", path);
  setCommonDialogFolder(FolderOf(path));
  changed_ = false;
  bool ok = true;
  if (!backup.empty() && std::remove(backup.c_str()) != 0 && errno != ENOENT) {
    const Error error = errorFromErrno(errno, backup);
    msgBox("Unable to delete temporary file " + backup + " (" + numberText(error.number()) + ")\r" +
           error.description());
    ok = false;
  }
  return ok;
}

// --- the save dialogs

bool QFile::saveUnderChosenName(FileDialogRequest request, const std::string& takenText,
                                bool keepPublished) {
  request.initialFolder = commonDialogFolder();
  const auto chosen = commonDialog().saveFile(request);
  if (!chosen || chosen->empty())
    return false;
  const std::string& path = *chosen;
  if (isFile(path)) {
    msgBox("Cannot save to " + path + takenText, Buttons::Ok, Icon::Exclamation);
    return false;
  }
  if (!CheckFileExtension(path) || !Save(path, keepPublished))
    return false;
  fileName_ = path;
  return true;
}

bool QFile::SaveAs() {
  try {
    FileDialogRequest request;
    request.fileName = fileName_;
    request.filter = "Question Sets (*.ego)|*.ego";
    return saveUnderChosenName(request, ".\rThat file already exists.", true);
  } catch (const std::exception& e) {
    const Error error = asError(e);
    msgBox("Unexpected error during Save As (" + numberText(error.number()) + ")\r" +
           error.description());
    return false;
  }
}

bool QFile::SavePublish() {
  try {
    FileDialogRequest request;
    request.fileName = fileName_;
    const auto ego = upperCase(fileName_).find(".EGO");
    if (ego != std::string::npos)
      request.fileName = fileName_.substr(0, ego) + ".qis";
    request.filter = "Published Tests (*.qis)|*.qis";
    return saveUnderChosenName(request, ". That file already exists.", false);
  } catch (const std::exception& e) {
    const Error error = asError(e);
    msgBox("Unexpected error during Publish (" + numberText(error.number()) + ")\r" +
               error.description(),
           Buttons::Ok, Icon::Critical);
    return false;
  }
}

} // namespace qz
