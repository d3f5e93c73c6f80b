#pragma once

#include "model/core/Node.h"
#include "model/core/Resource.h"
#include "platform/core/CommonDialog.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace qz {

class BinaryFile;
class QuestionSetWindow;

// The screens of a set in question order, numbered from 1.
class NodeList {
public:
  int Count() const { return int(items_.size()); }
  // Screen i (1-based); error 9 for a number outside 1..Count.
  const NodeRef& Item(int i) const;
  void Add(NodeRef node) { items_.push_back(std::move(node)); }
  // Puts the screen at position i (1-based, 1..Count + 1).
  void Insert(int i, NodeRef node);
  void Remove(int i);
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

private:
  std::vector<NodeRef> items_;
};

// The resources of a set, each under its jUID, in the order they were added.
class ResourceList {
public:
  int Count() const { return int(items_.size()); }
  const ResourceRef& Item(int i) const; // 1-based; error 9 outside
  // nullptr when no resource has that key.
  ResourceRef find(const std::string& key) const;
  bool contains(const std::string& key) const { return index_.count(key) != 0; }
  // Under the resource's jUID; error 457 when that key is taken.
  void Add(ResourceRef resource);
  void Remove(int i);
  void Remove(const std::string& key); // error 5 for a key not held
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

private:
  void reindex();
  std::vector<ResourceRef> items_;
  std::vector<std::string> keys_;
  std::unordered_map<std::string, std::size_t> index_;
};

// A question set (.ego) or published test (.qis) in memory: the header, the
// test parameters, the learner names, and the screens and resources it holds.
// The set shares ownership of its screens and resources (a clone holds the
// same objects); each screen points back to the set that made it (QParent, not
// owned), and the set clears that pointer when it is disposed of or destroyed.
class QFile {
public:
  QFile();
  ~QFile(); // clears the back pointers that still point here
  QFile(const QFile&) = delete;
  QFile& operator=(const QFile&) = delete;

  NodeList Nodes;
  ResourceList Resources;

  // jUIDCreated + jUIDModified + jUIDPublished: the 96-character test identity.
  std::string jUIDs() const;
  std::string Name(int i) const; // "" outside 1..NameCount
  int NameCount() const { return int(names_.size()); }
  void AddName(const std::string& name) { names_.push_back(name); }
  void FlushNames() { names_.clear(); }
  void Secure() { secured_ = true; }
  bool Secured() const { return secured_; }

  // Adds a screen: appended without a position; before p (p > 1: before
  // min(p, Count), else at the front); or after p (p other than 0: after
  // min(p, Count); 0: at the front). A position on an empty set appends.
  void AddNode(NodeRef node, std::optional<int> before = std::nullopt,
               std::optional<int> after = std::nullopt);
  // Error 457 when a resource with that jUID is already held.
  void AddResource(ResourceRef resource);
  // Without noConfirm asks first; True unless an error occurred (also after No).
  bool RemoveNode(int index, bool noConfirm = false);
  bool RemoveResource(int index, bool noConfirm = false);
  bool RemoveResource(const std::string& key, bool noConfirm = false);

  // A new set with this header, names and the same screen and resource
  // objects; nullptr (after a box) on failure.
  std::shared_ptr<QFile> Clone() const;

  // Header values. Setting a text or number that differs sets the changed
  // flag; the fixed fields and FileName do not touch it.
  const std::string& HName() const { return hName_; }
  void setHName(const std::string& name);
  const std::string& FileName() const { return fileName_; }
  void setFileName(const std::string& path) { fileName_ = path; }
  const std::string& Branding() const { return branding_; } // 48 characters
  void setBranding(const std::string& text);
  const std::string& jUID() const { return juid_; }
  const std::string& jUIDCreated() const { return juidCreated_; }
  void setJUIDCreated(const std::string& id);
  const std::string& jUIDModified() const { return juidModified_; }
  void setJUIDModified(const std::string& id);
  const std::string& jUIDPublished() const { return juidPublished_; }
  void setJUIDPublished(const std::string& id);

  std::int16_t PointsPer() const { return pointsPer_; }
  void setPointsPer(std::int16_t value);
  std::int16_t timeLimit() const { return timeLimit_; }
  void setTimeLimit(std::int16_t minutes);
  std::int16_t Tries() const { return tries_; }
  void setTries(std::int16_t tries);
  std::int16_t MaxAnswers() const { return maxAnswers_; }
  void setMaxAnswers(std::int16_t slots);
  std::int16_t CoerceMultrStyle() const { return coerceMultrStyle_; }
  void setCoerceMultrStyle(std::int16_t value);
  bool AllowSkip() const { return allowSkip_; }
  void setAllowSkip(bool value);
  bool AllowJump() const { return allowJump_; }
  void setAllowJump(bool value);
  bool ShowWhere() const { return showWhere_; }
  void setShowWhere(bool value);
  bool FeedbackEach() const { return feedbackEach_; }
  void setFeedbackEach(bool value);
  bool FeedbackReview() const { return feedbackReview_; }
  void setFeedbackReview(bool value);
  bool FeedbackFinal() const { return feedbackFinal_; }
  void setFeedbackFinal(bool value);
  bool DontAnswer() const { return dontAnswer_; }
  void setDontAnswer(bool value);
  const std::string& FeedbackPrefs() const { return feedbackPrefs_; }
  void setFeedbackPrefs(const std::string& text);
  const std::string& MoreParameters() const { return moreParameters_; }
  void setMoreParameters(const std::string& text);

  // The own flag, else the first screen or resource that says it changed
  // (which sets the own flag).
  bool Changed() const;
  // Marks the set as changed or saved (readers and writers of its forms).
  void setChanged(bool changed) { changed_ = changed; }

  // Reads a question set or published test from a file (quotes around the
  // path are removed). With probe only the header is read and FileName stays
  // empty. Every failure is reported in a box and gives False; the caller then
  // drops the set.
  bool ReadIn(const std::string& path, bool probe = false);
  // The same on an open file (closed afterwards); `path` names it in messages
  // and decides the checks that go by the file's name.
  bool ReadIn(BinaryFile& file, const std::string& path, bool probe = false);
  // Writes the set to `target`, or to its own file with backup and replace.
  // Without keepPublished a new publication identity is stamped first. A failed
  // save leaves the previous file and identity in place. Publish build only.
  bool Save(const std::optional<std::string>& target = std::nullopt, bool keepPublished = false);

  // The save dialogs: a new question set file, keeping the publication
  // identity, and a new published test, stamping a new one.
  bool SaveAs();
  bool SavePublish();

  // The designer's window for this set, if it has one.
  QuestionSetWindow* Form() const { return form_; }
  void setForm(QuestionSetWindow* window) { form_ = window; }
  // Shows the designer's window, making one first when needed.
  void Show();
  // May the set be closed: asks whether to save a changed set.
  bool ReadyToDie();

  // Answers are saved by an answer store for one attempt
  // (model/core/AnswerStore.h), which holds the attempt's slot.

private:
  template <class T, class U> void let(T& field, const U& value) {
    if (field == value)
      return;
    field = value;
    changed_ = true;
  }
  bool readFile(BinaryFile& file, const std::string& path, bool probe);
  bool writeFile(const std::string& path, bool keepPublished);
  // Asks for a new file name and saves there; a name already taken is refused
  // with "Cannot save to " + the path + takenText.
  bool saveUnderChosenName(FileDialogRequest request, const std::string& takenText,
                           bool keepPublished);

  std::string hName_;
  std::string fileName_;
  std::string branding_;
  std::string juidCreated_;
  std::string juidModified_;
  std::string juidPublished_;
  std::string juid_;
  std::int16_t pointsPer_ = 10;
  std::int16_t timeLimit_ = 0;
  std::int16_t tries_ = 3;
  bool allowSkip_ = true;
  bool allowJump_ = true;
  bool showWhere_ = true;
  bool feedbackEach_ = false;
  bool feedbackReview_ = false;
  bool feedbackFinal_ = false;
  std::int16_t maxAnswers_ = 100;
  bool dontAnswer_ = false;
  std::int16_t coerceMultrStyle_ = 0;
  std::string feedbackPrefs_;
  std::string moreParameters_;
  std::vector<std::string> names_;
  mutable bool changed_ = true;
  bool secured_ = false;
  QuestionSetWindow* form_ = nullptr;
};

using QFileRef = std::shared_ptr<QFile>;

// Cuts the back pointers of the set's screens that point to it, so the set
// can be released; screens shared with another set keep their own parent.
// Nothing happens for nullptr.
void DisposeQFile(QFile* set);

// The test being taken (and, in the designer, the active set).
QFileRef& CurrentQFile();

// Does the set hold a resource under that jUID.
bool ResourceExists(const QFile& set, const std::string& juid);
// Does any screen of the set place the resource.
bool IsResourceUsed(const Resource& resource, const QFile& set);

} // namespace qz
