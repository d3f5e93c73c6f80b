/*
 * Implements the in-memory question set: a 1-based node list, a resource list keyed by each
 * resource's jUID, and the set's settings, identifiers and changed flag. The collections throw
 * qz::Error for bad indices or keys. The QuestionSet methods that wrap them catch these errors and
 * return an Outcome carrying a numbered problem box. Setters fit fixed-width text or go through
 * let and letOnOff. changed() also asks every node and resource and latches the answer. clone
 * shares node and resource references with the copy, and disposal clears the back-pointers to this
 * set and disposes resources that no one else holds.
 */
#include "model/core/QuestionSet.h"

#include "model/core/FixedText.h"
#include "model/core/Identifiers.h"
#include "platform/core/Error.h"
#include "shell/core/Debug.h"

#include <algorithm>

namespace qz {

namespace {

// Width that fixedText fits the branding to, both in the constructor and in setBranding.
constexpr std::size_t kBrandingWidth = 48;

// Every list raises the same subscript error whatever index failed.
[[noreturn]] void outOfRange() {
  throw Error(err::subscriptOutOfRange, errorDescription(err::subscriptOutOfRange));
}

// Problem text is the lead, the error number in parentheses, a carriage return, then the
// description, e.g. "Problem adding question (n)" followed by the description on the next line.
std::string numbered(const std::string& lead, const Error& e) {
  return lead + " (" + std::to_string(e.number()) + ")\r" + e.description();
}

} // namespace

// --- collections

const NodeRef& NodeList::item(int i) const {
  // Indices are 1-based: valid from 1 to count(), mapped to vector slot i-1, so 0 or count()+1
  // throws.
  if (i < 1 || i > count())
    outOfRange();
  return items_[std::size_t(i - 1)];
}

void NodeList::insert(int i, NodeRef node) {
  // count()+1 is accepted here and appends; with 3 nodes, 4 goes at the end and 5 throws.
  if (i < 1 || i > count() + 1)
    outOfRange();
  items_.insert(items_.begin() + (i - 1), std::move(node));
}

void NodeList::remove(int i) {
  if (i < 1 || i > count())
    outOfRange();
  items_.erase(items_.begin() + (i - 1));
}

const ResourceRef& ResourceList::item(int i) const {
  if (i < 1 || i > count())
    outOfRange();
  return items_[std::size_t(i - 1)];
}

// An unknown key gives an empty reference instead of throwing, unlike remove(key).
ResourceRef ResourceList::find(const std::string& key) const {
  const auto found = index_.find(key);
  return found == index_.end() ? nullptr : items_[found->second];
}

void ResourceList::add(ResourceRef resource) {
  // The key is the jUID at the moment of adding; a repeat throws duplicateKey before either list
  // or the index is touched.
  std::string key = resource->jUID();
  if (index_.count(key))
    throw Error(err::duplicateKey, errorDescription(err::duplicateKey));
  index_.emplace(key, items_.size());
  keys_.push_back(std::move(key));
  items_.push_back(std::move(resource));
}

void ResourceList::remove(int i) {
  if (i < 1 || i > count())
    outOfRange();
  // items_ and keys_ are parallel, so both lose the same slot; later slots shift down, which is
  // why index_ is rebuilt.
  items_.erase(items_.begin() + (i - 1));
  keys_.erase(keys_.begin() + (i - 1));
  reindex();
}

void ResourceList::remove(const std::string& key) {
  const auto found = index_.find(key);
  if (found == index_.end())
    throw Error(err::invalidCall, errorDescription(err::invalidCall));
  // index_ stores 0-based slots, so adding one gives the 1-based index the removal above expects.
  remove(int(found->second) + 1);
}

void ResourceList::reindex() {
  // Rebuilds the whole key-to-slot map from keys_, one pass per removal.
  index_.clear();
  for (std::size_t i = 0; i < keys_.size(); ++i)
    index_.emplace(keys_[i], i);
}

// --- the document

QuestionSet::QuestionSet()
    : branding_(fixedText("* File corrupted! Please contact your supplier *", kBrandingWidth)),
      juidCreated_(makeUID("CREATED ")), juidModified_(unsetJuid()), juidPublished_(unsetJuid()),
      juid_(makeUID("QUIZTEMP")) {
  debugSay("create qfile");
  debugObj("QFile", true);
}

QuestionSet::~QuestionSet() {
  // Runs before the members go, so nodes lose their back-pointer to this set and resources held
  // only here are disposed.
  disposeQuestionSet(this);
  debugSay("terminate qfile");
  debugObj("QFile", false);
}

// Created, modified, then published, each already fitted to kJuidLength by its setter.
std::string QuestionSet::jUIDs() const { return juidCreated_ + juidModified_ + juidPublished_; }

std::string QuestionSet::name(int i) const {
  // Names are 1-based too, but an out-of-range index gives an empty string instead of throwing.
  if (i < 1 || i > nameCount())
    return {};
  return names_[std::size_t(i - 1)];
}

Outcome QuestionSet::addNode(NodeRef node, std::optional<int> before, std::optional<int> after) {
  try {
    const int count = nodes.count();
    // With an empty list or no position, the node is appended. after=p inserts after node p,
    // clamped to count, and p<=0 puts it first. before=p inserts at p, clamped, and p<=1 puts it
    // first. With 3 nodes, after=5 goes to 4 and before=5 to 3. When both are given, after wins.
    if (count == 0 || (!before && !after)) {
      nodes.add(std::move(node));
    } else if (after) {
      const int p = *after;
      nodes.insert(p > 0 ? std::min(p, count) + 1 : 1, std::move(node));
    } else {
      const int p = *before;
      nodes.insert(p > 1 ? std::min(p, count) : 1, std::move(node));
    }
    changed_ = true;
    return {};
  } catch (const std::exception& e) {
    const Error error = errorOf(e, OtherFailures::AsInvalidCall);
    return {problem(numbered("Problem adding question", error), Buttons::Ok, Icon::Exclamation, {},
                    error.number())};
  }
}

void QuestionSet::addResource(ResourceRef resource) {
  resources.add(std::move(resource));
  changed_ = true;
}

Outcome QuestionSet::removeNode(int index) {
  try {
    // The reference is held before removal so qParent can still be cleared, and only when it
    // points at this set.
    const NodeRef node = nodes.item(index);
    nodes.remove(index);
    if (node->qParent == this)
      node->qParent = nullptr;
    changed_ = true;
    return {};
  } catch (const std::exception& e) {
    const Error error = errorOf(e, OtherFailures::AsInvalidCall);
    return {problem(numbered("Couldn't remove that node", error), Buttons::Ok, Icon::Critical, {},
                    error.number())};
  }
}

namespace {

Outcome resourceNotRemoved(const std::exception& e) {
  const Error error = errorOf(e, OtherFailures::AsInvalidCall);
  return {problem(numbered("Problem removing that resource", error), Buttons::Ok, Icon::Exclamation,
                  {}, error.number())};
}

} // namespace

Outcome QuestionSet::removeResource(int index) {
  try {
    resources.remove(index);
    changed_ = true;
    return {};
  } catch (const std::exception& e) {
    return resourceNotRemoved(e);
  }
}

Outcome QuestionSet::removeResource(const std::string& key) {
  try {
    resources.remove(key);
    changed_ = true;
    return {};
  } catch (const std::exception& e) {
    return resourceNotRemoved(e);
  }
}

Result<std::shared_ptr<QuestionSet>> QuestionSet::clone() const {
  try {
    // The fresh set's own identifiers and branding are overwritten through the setters, so every
    // text is fitted to its width again.
    auto copy = std::make_shared<QuestionSet>();
    copy->setJUIDCreated(juidCreated_);
    copy->setJUIDModified(juidModified_);
    copy->setJUIDPublished(juidPublished_);
    copy->setFileName(fileName_);
    copy->setOrigin(origin_);
    copy->setHName(hName_);
    copy->setPointsPer(pointsPer_);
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
    // Nodes and resources are shared, not copied: the copy and this set hold the same objects.
    for (const NodeRef& node : nodes) {
      // addNode reports instead of throwing, so its problem is rethrown to abort the clone and
      // reach the catch below.
      if (Outcome added = copy->addNode(node); !added.ok())
        throw Error(added.problem->number, added.problem->box.text);
    }
    for (const ResourceRef& resource : resources)
      copy->addResource(resource);
    for (const std::string& name : names_)
      copy->addName(name);
    // A clone always reports changed, even with no edits.
    copy->changed_ = true;
    return {copy, std::nullopt};
  } catch (const std::exception& e) {
    const Error error = errorOf(e, OtherFailures::AsInvalidCall);
    // On failure, no partial copy is returned: the result is null, with a Critical problem.
    return {nullptr,
            problem(numbered("Error in cloning file", error) + "\rSome features may be disabled.",
                    Buttons::Ok, Icon::Critical, {}, error.number())};
  }
}

void QuestionSet::setHName(const std::string& name) { let(hName_, name); }
void QuestionSet::setBranding(const std::string& text) {
  branding_ = fixedText(text, kBrandingWidth);
}
void QuestionSet::setJUIDCreated(const std::string& id) {
  juidCreated_ = fixedText(id, kJuidLength);
}
void QuestionSet::setJUIDModified(const std::string& id) {
  juidModified_ = fixedText(id, kJuidLength);
}
void QuestionSet::setJUIDPublished(const std::string& id) {
  juidPublished_ = fixedText(id, kJuidLength);
}
void QuestionSet::setPointsPer(std::int16_t value) { let(pointsPer_, value); }
void QuestionSet::setTimeLimit(std::int16_t minutes) { let(timeLimit_, minutes); }
void QuestionSet::setTries(std::int16_t tries) { let(tries_, tries); }
void QuestionSet::setMaxAnswers(std::int16_t slots) { let(maxAnswers_, slots); }
void QuestionSet::setCoerceMultrStyle(std::int16_t value) { let(coerceMultrStyle_, value); }
void QuestionSet::setAllowSkip(bool on) { letOnOff(allowSkip_, on); }
void QuestionSet::setAllowJump(bool on) { letOnOff(allowJump_, on); }
void QuestionSet::setShowWhere(bool on) { letOnOff(showWhere_, on); }
void QuestionSet::setFeedbackEach(bool on) { letOnOff(feedbackEach_, on); }
void QuestionSet::setFeedbackReview(bool on) { letOnOff(feedbackReview_, on); }
void QuestionSet::setFeedbackFinal(bool on) { letOnOff(feedbackFinal_, on); }
void QuestionSet::setDontAnswer(bool on) { letOnOff(dontAnswer_, on); }
void QuestionSet::setOnOffNumber(OnOff setting, std::int16_t number) {
  let(*onOffField(setting), number);
}

std::int16_t* QuestionSet::onOffField(OnOff setting) {
  // DontAnswer and any value outside the listed cases both fall through to dontAnswer_.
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
    break;
  }
  return &dontAnswer_;
}

void QuestionSet::setFeedbackPrefs(const std::string& text) { let(feedbackPrefs_, text); }
void QuestionSet::setMoreParameters(const std::string& text) { let(moreParameters_, text); }

bool QuestionSet::changed() const {
  // Nodes and resources are asked only while no change is known. The first changed one latches
  // changed_ (assigned in a const method), and later calls return at once.
  if (changed_)
    return true;
  for (const NodeRef& node : nodes) {
    if (node->changed())
      return changed_ = true;
  }
  for (const ResourceRef& resource : resources) {
    if (resource->changed())
      return changed_ = true;
  }
  return false;
}

void disposeQuestionSet(QuestionSet* set) {
  // A null set is ignored.
  if (!set)
    return;
  for (const NodeRef& node : set->nodes) {
    if (node->qParent == set)
      node->qParent = nullptr;
  }
  // A resource shared with a clone lives on there.
  for (int i = 1; i <= set->resources.count(); ++i) {
    const ResourceRef& resource = set->resources.item(i);
    // A count of one means this list holds the only reference; a resource also held by a clone is
    // left alone.
    if (resource.use_count() == 1)
      resource->dispose();
  }
}

QuestionSetRef& currentQuestionSet() {
  // One process-wide current set, starting empty on first use.
  static QuestionSetRef current;
  return current;
}

bool resourceExists(const QuestionSet& set, const std::string& juid) {
  // Checks the key alone, so any resource with that jUID counts.
  return set.resources.contains(juid);
}

bool isResourceUsed(const Resource& resource, const QuestionSet& set) {
  const std::string key = resource.jUID();
  // Linear search over the nodes: the resource counts as used when any node's resjUIDS list
  // contains its jUID.
  for (const NodeRef& node : set.nodes) {
    const auto ids = node->resjUIDS();
    if (std::find(ids.begin(), ids.end(), key) != ids.end())
      return true;
  }
  return false;
}

} // namespace qz
