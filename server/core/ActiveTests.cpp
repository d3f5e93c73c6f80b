/*
 * Keeps the question server's table of served tests in a vector whose slot 0 holds no test, so
 * entry numbers start at 1. Lookups scan from 1, and each either needs a live test or also accepts
 * ended ones. add, revive, endTest and clear report through onChange, but addClient does not.
 */
#include "server/core/ActiveTests.h"

#include <filesystem>
#include <stdexcept>

namespace qz {

// The table starts with one empty entry, so highest() is 0.
ActiveTests::ActiveTests() : entries_(1) {}

const ActiveTest& ActiveTests::entry(int k) const {
  if (k < 0 || k > highest())
    throw std::out_of_range("no entry " + std::to_string(k));
  return entries_[std::size_t(k)];
}

bool ActiveTests::anyLive() const {
  for (const ActiveTest& e : entries_) {
    if (e.live())
      return true;
  }
  return false;
}

int ActiveTests::liveEntryWithPath(const std::string& path) const {
  const std::string wanted = absolutePath(path);
  // Matching uses the normalised absolute path, so "a/./t.qz" and "a/t.qz" find the same entry.
  for (int k = 1; k <= highest(); ++k) {
    const ActiveTest& e = entries_[std::size_t(k)];
    if (e.live() && e.path == wanted)
      return k;
  }
  return 0;
}

int ActiveTests::entryWithCode(std::string_view code) const {
  for (int k = 1; k <= highest(); ++k) {
    if (entries_[std::size_t(k)].code == code)
      return k;
  }
  return 0;
}

int ActiveTests::liveEntryWithCode(std::string_view code) const {
  for (int k = 1; k <= highest(); ++k) {
    const ActiveTest& e = entries_[std::size_t(k)];
    if (e.live() && e.code == code)
      return k;
  }
  return 0;
}

int ActiveTests::add(QuestionSetRef test, const std::string& path) {
  ActiveTest e;
  e.code = test->jUIDs();
  e.hName = test->hName();
  e.path = absolutePath(path);
  e.transfer = buildTestTransfer(*test);
  // The test is moved last, because the code, name and transfer above are all read through it.
  e.test = std::move(test);
  entries_.push_back(std::move(e));
  changed();
  return highest();
}

void ActiveTests::revive(int k, QuestionSetRef test, const std::string& path, bool keepClients) {
  if (k < 1 || k > highest())
    throw std::out_of_range("no entry " + std::to_string(k));
  ActiveTest& e = entries_[std::size_t(k)];
  if (!keepClients)
    e.clients.clear();
  e.code = test->jUIDs();
  e.hName = test->hName();
  e.path = absolutePath(path);
  e.transfer = buildTestTransfer(*test);
  e.test = std::move(test);
  changed();
}

bool ActiveTests::endTest(std::string_view code) {
  bool ended = false;
  // There is no early break. add never refuses a duplicate code, so more than one live entry can
  // share it, and every such entry ends.
  for (int k = 1; k <= highest(); ++k) {
    ActiveTest& e = entries_[std::size_t(k)];
    if (e.live() && e.code == code) {
      e.test.reset();
      ended = true;
    }
  }
  if (ended)
    changed();
  return ended;
}

void ActiveTests::clear() {
  // Shrinks the table to entry 0 and resets it, so a later add numbers from 1 again.
  entries_.resize(1);
  entries_[0] = ActiveTest{};
  changed();
}

bool ActiveTests::addClient(int k, std::string_view address, std::string_view line) {
  if (k < 1 || k > highest())
    return false;
  ActiveTest& e = entries_[std::size_t(k)];
  for (const std::string& client : e.clients) {
    if (addressPart(client) == address)
      return false;
  }
  e.clients.emplace_back(line);
  return true;
}

std::string ActiveTests::absolutePath(const std::string& path) {
  if (path.empty())
    return {};
  std::error_code error;
  std::filesystem::path made = std::filesystem::absolute(std::filesystem::path(path), error);
  // If the path cannot be made absolute, it is only normalised as given and may stay relative.
  if (error)
    made = std::filesystem::path(path);
  return made.lexically_normal().string();
}

std::string_view ActiveTests::addressPart(std::string_view clientLine) {
  const auto blank = clientLine.find(' ');
  return blank == std::string_view::npos ? clientLine : clientLine.substr(0, blank);
}

void ActiveTests::changed() const {
  if (onChange)
    onChange();
}

} // namespace qz
