/*
 * Holds a question file: its ordered screens, its resources keyed by jUID, its names and test
 * settings, and a changed flag that edits set and that Changed() also finds in screens and
 * resources. NodeList and ResourceList use 1-based positions and throw Error on a bad position or
 * key. QFile's add and remove methods mostly catch these and return an Outcome carrying a problem
 * box instead. Clone copies each setting through the setters and re-adds the same node and
 * resource pointers to a fresh file. Destroying a file clears the parent pointer of each screen
 * still pointing at it.
 */
#include "model/core/QFile.h"

#include "model/core/FixedText.h"
#include "model/core/Identifiers.h"
#include "platform/core/Error.h"
#include "shell/core/Debug.h"

#include <algorithm>

namespace qz {

namespace {

constexpr std::size_t kBrandingWidth = 48;

[[noreturn]] void outOfRange() {
  throw Error(err::SubscriptOutOfRange, errorDescription(err::SubscriptOutOfRange));
}

// For example, lead "Problem adding question" and error 9 give "Problem adding question (9)", a
// carriage return, then the description.
std::string numbered(const std::string& lead, const Error& e) {
  return lead + " (" + std::to_string(e.number()) + ")\r" + e.description();
}

// Other exceptions become InvalidCall with their own text, so every box carries a number.
Error asError(const std::exception& e) {
  if (const auto* error = dynamic_cast<const Error*>(&e))
    return *error;
  return Error(err::InvalidCall, e.what());
}

} // namespace

// --- collections

const NodeRef& NodeList::Item(int i) const {
  // Valid positions are 1..Count.
  if (i < 1 || i > Count())
    outOfRange();
  return items_[std::size_t(i - 1)];
}

void NodeList::Insert(int i, NodeRef node) {
  // Count()+1 is allowed, which appends.
  if (i < 1 || i > Count() + 1)
    outOfRange();
  items_.insert(items_.begin() + (i - 1), std::move(node));
}

void NodeList::Remove(int i) {
  if (i < 1 || i > Count())
    outOfRange();
  items_.erase(items_.begin() + (i - 1));
}

const ResourceRef& ResourceList::Item(int i) const {
  if (i < 1 || i > Count())
    outOfRange();
  return items_[std::size_t(i - 1)];
}

ResourceRef ResourceList::find(const std::string& key) const {
  const auto found = index_.find(key);
  // index_ maps each key to its 0-based position in items_.
  return found == index_.end() ? nullptr : items_[found->second];
}

void ResourceList::Add(ResourceRef resource) {
  std::string key = resource->jUID();
  // The duplicate check runs before anything is stored, so items_, keys_ and index_ stay the same
  // length.
  if (index_.count(key))
    throw Error(err::DuplicateKey, errorDescription(err::DuplicateKey));
  index_.emplace(key, items_.size());
  keys_.push_back(std::move(key));
  items_.push_back(std::move(resource));
}

void ResourceList::Remove(int i) {
  if (i < 1 || i > Count())
    outOfRange();
  items_.erase(items_.begin() + (i - 1));
  keys_.erase(keys_.begin() + (i - 1));
  // Erasing shifts every later position down by one, so the index is rebuilt from keys_.
  reindex();
}

void ResourceList::Remove(const std::string& key) {
  const auto found = index_.find(key);
  if (found == index_.end())
    throw Error(err::InvalidCall, errorDescription(err::InvalidCall));
  // The stored position is 0-based; Remove(int) takes 1-based.
  Remove(int(found->second) + 1);
}

void ResourceList::reindex() {
  index_.clear();
  for (std::size_t i = 0; i < keys_.size(); ++i)
    index_.emplace(keys_[i], i);
}

// --- the document

QFile::QFile()
    : branding_(fixedText("* File corrupted! Please contact your supplier *", kBrandingWidth)),
      juidCreated_(MakeUID("CREATED ")), juidModified_(unsetJuid()), juidPublished_(unsetJuid()),
      juid_(MakeUID("QUIZTEMP")) {
  debugSay("create qfile");
  debugObj("QFile", true);
}

QFile::~QFile() {
  // Screens lose their parent pointer before the file goes away.
  DisposeQFile(this);
  debugSay("terminate qfile");
  debugObj("QFile", false);
}

// Three fixed-width ids joined in the order created, modified, published.
std::string QFile::jUIDs() const { return juidCreated_ + juidModified_ + juidPublished_; }

std::string QFile::Name(int i) const {
  // Out of range gives an empty name rather than throwing, unlike the lists.
  if (i < 1 || i > NameCount())
    return {};
  return names_[std::size_t(i - 1)];
}

Outcome QFile::AddNode(NodeRef node, std::optional<int> before, std::optional<int> after) {
  try {
    const int count = Nodes.Count();
    // An empty file, or no position given, appends.
    if (count == 0 || (!before && !after)) {
      Nodes.Add(std::move(node));
    } else if (after) {
      const int p = *after;
      Nodes.Insert(p > 0 ? std::min(p, count) + 1 : 1, std::move(node));
    } else {
      const int p = *before;
      // before 5 in a 3-node file gives position 3, ahead of the last node; p of 1 or less inserts
      // first.
      Nodes.Insert(p > 1 ? std::min(p, count) : 1, std::move(node));
    }
    changed_ = true;
    return {};
  } catch (const std::exception& e) {
    const Error error = asError(e);
    return {problem(numbered("Problem adding question", error), Buttons::Ok, Icon::Exclamation, {},
                    error.number())};
  }
}

void QFile::AddResource(ResourceRef resource) {
  // A duplicate jUID throws through to the caller here, and changed_ is then left as it was.
  Resources.Add(std::move(resource));
  changed_ = true;
}

Outcome QFile::RemoveNode(int index) {
  try {
    // The node is fetched before removal so its parent can be cleared; a node whose parent is
    // another file keeps that parent.
    const NodeRef node = Nodes.Item(index);
    Nodes.Remove(index);
    if (node->QParent == this)
      node->QParent = nullptr;
    changed_ = true;
    return {};
  } catch (const std::exception& e) {
    const Error error = asError(e);
    return {problem(numbered("Couldn't remove that node", error), Buttons::Ok, Icon::Critical, {},
                    error.number())};
  }
}

namespace {

Outcome resourceNotRemoved(const std::exception& e) {
  const Error error = asError(e);
  return {problem(numbered("Problem removing that resource", error), Buttons::Ok, Icon::Exclamation,
                  {}, error.number())};
}

} // namespace

Outcome QFile::RemoveResource(int index) {
  try {
    Resources.Remove(index);
    changed_ = true;
    return {};
  } catch (const std::exception& e) {
    return resourceNotRemoved(e);
  }
}

Outcome QFile::RemoveResource(const std::string& key) {
  try {
    Resources.Remove(key);
    changed_ = true;
    return {};
  } catch (const std::exception& e) {
    return resourceNotRemoved(e);
  }
}

Result<std::shared_ptr<QFile>> QFile::Clone() const {
  try {
    // The new file makes its own ids, which the setters below overwrite with this file's.
    auto copy = std::make_shared<QFile>();
    copy->setJUIDCreated(juidCreated_);
    copy->setJUIDModified(juidModified_);
    copy->setJUIDPublished(juidPublished_);
    copy->setFileName(fileName_);
    copy->setOrigin(origin_);
    copy->setHName(hName_);
    copy->setPointsPer(pointsPer_);
    // On/off settings are copied as their stored numbers through setOnOffNumber.
    copy->setOnOffNumber(OnOff::AllowSkip, allowSkip_);
    copy->setTries(tries_);
    copy->setTimeLimit(timeLimit_);
    copy->setOnOffNumber(OnOff::FeedbackEach, feedbackEach_);
    copy->setOnOffNumber(OnOff::FeedbackReview, feedbackReview_);
    copy->setOnOffNumber(OnOff::FeedbackFinal, feedbackFinal_);
    copy->setOnOffNumber(OnOff::ShowWhere, showWhere_);
    copy->setOnOffNumber(OnOff::AllowJump, allowJump_);
    copy->setBranding(branding_);
    copy->setOnOffNumber(OnOff::DontAnswer, dontAnswer_);
    copy->setCoerceMultrStyle(coerceMultrStyle_);
    copy->setFeedbackPrefs(feedbackPrefs_);
    copy->setMoreParameters(moreParameters_);
    // Saving a copy must not shrink the answer slots of the test it was made from.
    copy->setMaxAnswers(maxAnswers_);
    for (const NodeRef& node : Nodes) {
      // A failed add is turned back into an Error so the catch below shows one "Error in cloning
      // file" box.
      if (Outcome added = copy->AddNode(node); !added.ok())
        throw Error(added.problem->number, added.problem->box.text);
    }
    for (const ResourceRef& resource : Resources)
      copy->AddResource(resource);
    for (const std::string& name : names_)
      copy->AddName(name);
    // A clone counts as unsaved.
    copy->changed_ = true;
    return {copy, std::nullopt};
  } catch (const std::exception& e) {
    const Error error = asError(e);
    return {nullptr,
            problem(numbered("Error in cloning file", error) + "\rSome features may be disabled.",
                    Buttons::Ok, Icon::Critical, {}, error.number())};
  }
}

void QFile::setHName(const std::string& name) { let(hName_, name); }
void QFile::setBranding(const std::string& text) { branding_ = fixedText(text, kBrandingWidth); }
void QFile::setJUIDCreated(const std::string& id) { juidCreated_ = fixedText(id, kJuidLength); }
void QFile::setJUIDModified(const std::string& id) { juidModified_ = fixedText(id, kJuidLength); }
void QFile::setJUIDPublished(const std::string& id) { juidPublished_ = fixedText(id, kJuidLength); }
void QFile::setPointsPer(std::int16_t value) { let(pointsPer_, value); }
void QFile::setTimeLimit(std::int16_t minutes) { let(timeLimit_, minutes); }
void QFile::setTries(std::int16_t tries) { let(tries_, tries); }
void QFile::setMaxAnswers(std::int16_t slots) { let(maxAnswers_, slots); }
void QFile::setCoerceMultrStyle(std::int16_t value) { let(coerceMultrStyle_, value); }
void QFile::setAllowSkip(bool on) { letOnOff(allowSkip_, on); }
void QFile::setAllowJump(bool on) { letOnOff(allowJump_, on); }
void QFile::setShowWhere(bool on) { letOnOff(showWhere_, on); }
void QFile::setFeedbackEach(bool on) { letOnOff(feedbackEach_, on); }
void QFile::setFeedbackReview(bool on) { letOnOff(feedbackReview_, on); }
void QFile::setFeedbackFinal(bool on) { letOnOff(feedbackFinal_, on); }
void QFile::setDontAnswer(bool on) { letOnOff(dontAnswer_, on); }
void QFile::setOnOffNumber(OnOff setting, std::int16_t number) {
  let(*onOffField(setting), number);
}

std::int16_t* QFile::onOffField(OnOff setting) {
  switch (setting) {
  case OnOff::AllowSkip:
    return &allowSkip_;
  case OnOff::AllowJump:
    return &allowJump_;
  case OnOff::ShowWhere:
    return &showWhere_;
  case OnOff::FeedbackEach:
    return &feedbackEach_;
  case OnOff::FeedbackReview:
    return &feedbackReview_;
  case OnOff::FeedbackFinal:
    return &feedbackFinal_;
  case OnOff::DontAnswer:
    // DontAnswer, and any value outside the named cases, falls through to dontAnswer_, so the
    // pointer returned is never null.
    break;
  }
  return &dontAnswer_;
}

void QFile::setFeedbackPrefs(const std::string& text) { let(feedbackPrefs_, text); }
void QFile::setMoreParameters(const std::string& text) { let(moreParameters_, text); }

bool QFile::Changed() const {
  if (changed_)
    return true;
  for (const NodeRef& node : Nodes) {
    if (node->Changed())
      return changed_ = true;
  }
  for (const ResourceRef& resource : Resources) {
    if (resource->Changed())
      return changed_ = true;
  }
  return false;
}

void DisposeQFile(QFile* set) {
  if (!set)
    return;
  for (const NodeRef& node : set->Nodes) {
    // Only screens still pointing at this file are cleared.
    if (node->QParent == set)
      node->QParent = nullptr;
  }
}

QFileRef& CurrentQFile() {
  // One per process, made on first call and empty until assigned.
  static QFileRef current;
  return current;
}

bool ResourceExists(const QFile& set, const std::string& juid) {
  return set.Resources.contains(juid);
}

bool IsResourceUsed(const Resource& resource, const QFile& set) {
  const std::string key = resource.jUID();
  for (const NodeRef& node : set.Nodes) {
    // Each screen's resource list is rebuilt on every call, so the check walks all screens until a
    // match is found.
    const auto ids = node->ResjUIDS();
    if (std::find(ids.begin(), ids.end(), key) != ids.end())
      return true;
  }
  return false;
}

} // namespace qz
