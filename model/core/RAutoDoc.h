#pragma once

#include "model/core/Resource.h"
#include "platform/core/Ask.h"
#include "platform/core/Automation.h"
#include "shell/core/AutomationFolder.h"

#include <cstdint>
#include <optional>
#include <string>

namespace qz {

class ScreenHost;

// What a document reported when it was asked for its answer.
enum class ListenCode : std::int16_t {
  Nothing = 0,  // the document has not finished yet
  Answered = 1, // answer, score and feedback filled
  Error = 2,    // feedback holds the message
  Fatal = 3,    // feedback holds the message; the question cannot run again
  Cancelled = 4,
  Restart = 5,
};

// The automation document: the document an automation question runs in,
// stored whole inside the question file. Running it writes it to a private
// temporary file, starts or attaches its application through the class
// registry (Automation.h), opens it read-only and runs its Ask with the
// question code and the stage window's number. The document reports back
// through named values that listenForAnswer reads. Kind "AUDOC".
class RAutoDoc final : public Resource {
public:
  RAutoDoc();
  ~RAutoDoc() override;

  std::string kind() const override { return "AUDOC"; }
  std::string className() const override { return "RAutoDoc"; }
  bool hasSocketForm() const override { return true; }
  bool instanceAble() const override { return false; }
  void setDescription(const std::string& description) override;

  std::int32_t dataLen() const { return std::int32_t(data_.size()); }
  const std::string& data() const { return data_; }
  // "GEN" (new), "ACC", "EXL", "WRD" or "PPT".
  const std::string& automationType() const { return type_; }
  // A new type closes a running server first.
  void setAutomationType(const std::string& type);
  // The temporary file's extension ("$$$" new); a new one deletes the temporary file.
  const std::string& fileType() const { return fileType_; }
  void setFileType(const std::string& fileType);
  // A class name that replaces the standard one; a new one closes a running server.
  const std::string& server() const { return server_; }
  void setServer(const std::string& server);
  bool refreshing() const { return refreshing_; }
  void setRefreshing(bool refreshing);
  // Entries "{!" name "!" value "!}".
  const std::string& properties() const { return properties_; }
  void setProperties(const std::string& properties);
  // The last file loaded (the save box's start name).
  std::string rememberFilename;

  // The value of a property entry (case-sensitive name); "" when absent.
  std::string getProperty(const std::string& name) const;
  // "QUENZAVN" asks for a later program (12 digits, major minor revision).
  bool badQuenzaVersion();
  // The same check against a given program version (no cache).
  static bool versionTooOld(const std::string& required, int major, int minor, int revision);
  // The file's bytes become the document (a box and False on failure).
  bool loadData(const std::string& path);
  // Writes the document beside the path, then renames it over (a box and
  // False on failure).
  bool saveData(const std::string& path);
  void editData() {}
  // Replaces the document's bytes (as loading a file does).
  void setData(std::string bytes);
  // "Microsoft Access" ..., "Server" for GEN and unknown types.
  std::string serverTypeName() const;
  // The standard class of the type; empty for GEN and unknown types.
  std::string standardProgId() const;

  // The world of the screen the document runs for (its question gives it
  // before each run operation): the document is given its stage, returns to
  // it and names its temporary file for the program it runs in. The unshown
  // host until given; kept only while its giver keeps it.
  void setHost(const std::shared_ptr<ScreenHost>& host) { host_ = host; }
  std::shared_ptr<ScreenHost> host() const;

  // The run operations: "" when the question is running (or cancelled), else
  // "(" number ") " text. They never throw. A temporary file that cannot be
  // written is offered again through ask (Abort, Retry, Ignore); without an
  // asker the run stops at the first failure.
  std::string doYourStuff(const std::string& question, const Asker& ask = {});
  std::string restart(const std::string& question, const Asker& ask = {});
  std::string cancelQuestion();
  ListenCode listenForAnswer(std::string& answer, std::int16_t& score, std::string& feedback);

  // Line breaks as the type's documents write them.
  std::string fixLineBreaks(const std::string& text) const;

  // The end of the resource's life: closes the server and deletes the
  // temporary file; failures are logged.
  void dispose() override;

  // For tests: the temporary file's path ("" before the first write), the
  // application held and whether it was attached to a running one.
  const std::string& tempPath() const { return tempPath_; }
  const AutoApplicationRef& application() const { return app_; }
  bool attachedToRunning() const { return attached_; }

  // The steps of the run operations; they throw qz::Error.
  void startServer();
  bool serverTooOld();
  bool serverAlive();
  bool documentOpen();
  void minimiseServer();
  void minimiseServerAndReturn();
  void closeServer();
  // closeServer with a box for its failure.
  void closeServerReporting();
  // A new type or server closes the running server first.
  void changeServerChoice(std::string& field, const std::string& value);
  // Writes the temporary file; a failure that a second try may mend goes to
  // ask, and Retry tries again.
  void writeTempFile(const Asker& ask = {});
  void deleteTempFile();
  // deleteTempFile whose failure is only logged.
  void deleteTempFileLogging();
  void openDocument();
  void closeDocument();
  void closeDocumentQuietly();
  void runAskMacro(const std::string& question);

protected:
  bool writeRecord(BinaryFile& file) override;
  bool readRecord(BinaryFile& file) override;
  bool sendRecord(MessageChannel& channel) override;
  bool receiveRecord(MessageChannel& channel) override;

private:
  void markChanged();
  std::string docVariable(const std::string& name);
  std::string problemText(int number, const std::string& text) const;
  void createServer(const std::string& progId);
  void writeTempOnce();
  static bool validFileType(const std::string& fileType);

  std::string type_ = "GEN";
  std::string fileType_ = "$$$";
  std::string server_;
  bool refreshing_ = false;
  std::string data_;
  std::string properties_;

  AutoApplicationRef app_;
  std::shared_ptr<AutoDocument> doc_;
  bool attached_ = false;
  bool forceNew_ = false;
  std::string tempPath_;
  std::optional<bool> badVersion_;
  std::weak_ptr<ScreenHost> host_;
};

// The longest document a question file may carry.
inline constexpr std::int64_t kMostDocumentBytes = 99'999'999;
// The error number of the run operations' own failures.
inline constexpr int kAutomationError = 33790;

} // namespace qz
