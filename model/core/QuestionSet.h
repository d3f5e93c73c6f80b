#pragma once

#include "model/core/Node.h"
#include "model/core/Resource.h"
#include "platform/core/Problem.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace qz {

// The screens of a set in question order, numbered from 1.
class NodeList {
public:
  int count() const { return int(items_.size()); }
  // Screen i (1-based); error 9 for a number outside 1..Count.
  const NodeRef& item(int i) const;
  void add(NodeRef node) { items_.push_back(std::move(node)); }
  // Puts the screen at position i (1-based, 1..Count + 1).
  void insert(int i, NodeRef node);
  void remove(int i);
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

private:
  std::vector<NodeRef> items_;
};

// The resources of a set, each under its jUID, in the order they were added.
class ResourceList {
public:
  int count() const { return int(items_.size()); }
  const ResourceRef& item(int i) const; // 1-based; error 9 outside
  // nullptr when no resource has that key.
  ResourceRef find(const std::string& key) const;
  bool contains(const std::string& key) const { return index_.count(key) != 0; }
  // Under the resource's jUID; error 457 when that key is taken.
  void add(ResourceRef resource);
  void remove(int i);
  void remove(const std::string& key); // error 5 for a key not held
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

private:
  void reindex();
  std::vector<ResourceRef> items_;
  std::vector<std::string> keys_;
  std::unordered_map<std::string, std::size_t> index_;
};

// Where a test came from: a file in a folder, or a question server with the
// ports its test and its messages came over. A new set comes from nowhere.
struct TestOrigin {
  enum class Kind { None, Folder, Server };
  Kind kind = Kind::None;
  std::string folder;  // Folder: the folder holding the file, ending in "/"
  std::string address; // Server: the server's address
  int testPort = 0;    // Server
  int messagePort = 0; // Server

  bool fromServer() const { return kind == Kind::Server; }
  static TestOrigin inFolder(std::string folder) {
    return {Kind::Folder, std::move(folder), {}, 0, 0};
  }
  static TestOrigin onServer(std::string address, int testPort, int messagePort) {
    return {Kind::Server, {}, std::move(address), testPort, messagePort};
  }
  bool operator==(const TestOrigin&) const = default;
};

// A question set (.ego) or published test (.qis) in memory: the header, the
// test parameters, the learner names, and the screens and resources it holds.
// The set shares ownership of its screens and resources (a clone holds the
// same objects); each screen points back to the set that made it (qParent, not
// owned), and the set clears that pointer when it is disposed of or destroyed.
class QuestionSet {
public:
  QuestionSet();
  ~QuestionSet(); // clears the back pointers that still point here
  QuestionSet(const QuestionSet&) = delete;
  QuestionSet& operator=(const QuestionSet&) = delete;

  NodeList nodes;
  ResourceList resources;

  // jUIDCreated + jUIDModified + jUIDPublished: the 96-character test identity.
  std::string jUIDs() const;
  std::string name(int i) const; // "" outside 1..nameCount
  int nameCount() const { return int(names_.size()); }
  void addName(const std::string& name) { names_.push_back(name); }
  void flushNames() { names_.clear(); }
  void secure() { secured_ = true; }
  bool secured() const { return secured_; }

  // Adds a screen: appended without a position; before p (p > 1: before
  // min(p, Count), else at the front); or after p (p other than 0: after
  // min(p, Count); 0: at the front). A position on an empty set appends. A
  // failure ("Problem adding question") leaves the screens as they were.
  Outcome addNode(NodeRef node, std::optional<int> before = std::nullopt,
                  std::optional<int> after = std::nullopt);
  // Error 457 when a resource with that jUID is already held.
  void addResource(ResourceRef resource);
  // Removes at once; whoever offers the removal to a person asks first. The
  // problem names an index or key the set does not hold.
  Outcome removeNode(int index);
  Outcome removeResource(int index);
  Outcome removeResource(const std::string& key);

  // A new set with this header, names and the same screen and resource
  // objects, or the problem ("Error in cloning file") that stopped it.
  Result<std::shared_ptr<QuestionSet>> clone() const;

  // Header values. Setting a text or number that differs sets the changed
  // flag; the fixed fields and fileName do not touch it.
  const std::string& hName() const { return hName_; }
  void setHName(const std::string& name);
  const std::string& fileName() const { return fileName_; }
  void setFileName(const std::string& path) { fileName_ = path; }
  // Where the set came from; set by whoever read it, and not a change.
  const TestOrigin& origin() const { return origin_; }
  void setOrigin(TestOrigin origin) { origin_ = std::move(origin); }
  const std::string& branding() const { return branding_; } // 48 characters
  void setBranding(const std::string& text);
  const std::string& jUID() const { return juid_; }
  const std::string& jUIDCreated() const { return juidCreated_; }
  void setJUIDCreated(const std::string& id);
  const std::string& jUIDModified() const { return juidModified_; }
  void setJUIDModified(const std::string& id);
  const std::string& jUIDPublished() const { return juidPublished_; }
  void setJUIDPublished(const std::string& id);

  std::int16_t pointsPer() const { return pointsPer_; }
  void setPointsPer(std::int16_t value);
  std::int16_t timeLimit() const { return timeLimit_; }
  void setTimeLimit(std::int16_t minutes);
  std::int16_t tries() const { return tries_; }
  void setTries(std::int16_t tries);
  std::int16_t maxAnswers() const { return maxAnswers_; }
  void setMaxAnswers(std::int16_t slots);
  std::int16_t coerceMultrStyle() const { return coerceMultrStyle_; }
  void setCoerceMultrStyle(std::int16_t value);
  bool allowSkip() const { return allowSkip_ != 0; }
  void setAllowSkip(bool on);
  bool allowJump() const { return allowJump_ != 0; }
  void setAllowJump(bool on);
  bool showWhere() const { return showWhere_ != 0; }
  void setShowWhere(bool on);
  bool feedbackEach() const { return feedbackEach_ != 0; }
  void setFeedbackEach(bool on);
  bool feedbackReview() const { return feedbackReview_ != 0; }
  void setFeedbackReview(bool on);
  bool feedbackFinal() const { return feedbackFinal_ != 0; }
  void setFeedbackFinal(bool on);
  bool dontAnswer() const { return dontAnswer_ != 0; }
  void setDontAnswer(bool on);
  // The on-off settings are 16-bit numbers in files and transfers; any
  // non-zero number means on. The set keeps the number it was given, so a
  // file that holds 5 reads back and saves 5. The on-off Lets store -1 or 0
  // only when the setting turns: switching on what is on keeps its number.
  enum class OnOff {
    AllowSkip,
    AllowJump,
    ShowWhere,
    FeedbackEach,
    FeedbackReview,
    FeedbackFinal,
    DontAnswer
  };
  std::int16_t onOffNumber(OnOff setting) const { return *onOffField(setting); }
  void setOnOffNumber(OnOff setting, std::int16_t number);
  const std::string& feedbackPrefs() const { return feedbackPrefs_; }
  void setFeedbackPrefs(const std::string& text);
  const std::string& moreParameters() const { return moreParameters_; }
  void setMoreParameters(const std::string& text);

  // The own flag, else the first screen or resource that says it changed
  // (which sets the own flag).
  bool changed() const;
  // Marks the set as changed or saved (readers and writers of its forms).
  void setChanged(bool changed) { changed_ = changed; }

  // Reading and writing the file format: model/core/QuestionFileCodec.h.

  // Answers are saved by an answer store for one attempt
  // (model/core/AnswerStore.h), which holds the attempt's slot.

private:
  template <class T, class U> void let(T& field, const U& value) {
    if (field == value)
      return;
    field = value;
    changed_ = true;
  }
  // An on-off Let: a number that already says the same is kept as it is.
  void letOnOff(std::int16_t& field, bool on) {
    if ((field != 0) != on)
      let(field, std::int16_t(on ? -1 : 0));
  }
  std::int16_t* onOffField(OnOff setting);
  const std::int16_t* onOffField(OnOff setting) const {
    return const_cast<QuestionSet*>(this)->onOffField(setting);
  }

  std::string hName_;
  std::string fileName_;
  TestOrigin origin_;
  std::string branding_;
  std::string juidCreated_;
  std::string juidModified_;
  std::string juidPublished_;
  std::string juid_;
  std::int16_t pointsPer_ = 10;
  std::int16_t timeLimit_ = 0;
  std::int16_t tries_ = 3;
  std::int16_t allowSkip_ = -1;
  std::int16_t allowJump_ = -1;
  std::int16_t showWhere_ = -1;
  std::int16_t feedbackEach_ = 0;
  std::int16_t feedbackReview_ = 0;
  std::int16_t feedbackFinal_ = 0;
  std::int16_t maxAnswers_ = 100;
  std::int16_t dontAnswer_ = 0;
  std::int16_t coerceMultrStyle_ = 0;
  std::string feedbackPrefs_;
  std::string moreParameters_;
  std::vector<std::string> names_;
  mutable bool changed_ = true;
  bool secured_ = false;
};

using QuestionSetRef = std::shared_ptr<QuestionSet>;

// Cuts the back pointers of the set's screens that point to it, so the set
// can be released; screens shared with another set keep their own parent.
// Nothing happens for nullptr.
void disposeQuestionSet(QuestionSet* set);

// The test being taken (and, in the designer, the active set).
QuestionSetRef& currentQuestionSet();

// Does the set hold a resource under that jUID.
bool resourceExists(const QuestionSet& set, const std::string& juid);
// Does any screen of the set place the resource.
bool isResourceUsed(const Resource& resource, const QuestionSet& set);

} // namespace qz
