/*
 * A test double for a settings panel that keeps every value in plain maps and fields, so a test
 * can set or read them directly. Reading a box that was never written gives an empty text or an
 * unticked state and adds nothing to the maps. With publisher false it has no answer check, and
 * every node counts as alive.
 */
#pragma once

#include "publisher/core/publishing/AliveFlags.h"
#include "publisher/core/publishing/SettingsPanel.h"

#include <map>
#include <optional>
#include <string>

namespace qz::test {

// A settings panel that only holds its values, as either window's would.
// `publisher` gives it the "Store their answers?" box and the include flags.
struct PlainPanel : SettingsPanel {
  explicit PlainPanel(bool publisher = true) : publisher(publisher) {}

  // Uses find rather than operator[], so reading a box never creates an entry for it.
  std::string text(PanelText box) const override {
    const auto found = texts.find(box);
    return found == texts.end() ? std::string() : found->second;
  }
  void setText(PanelText box, const std::string& text) override { texts[box] = text; }
  bool ticked(PanelCheck box) const override {
    const auto found = ticks.find(box);
    return found != ticks.end() && found->second;
  }
  void setTicked(PanelCheck box, bool on) override { ticks[box] = on; }
  void setFileNameText(const std::string& path) override { fileNameText = path; }
  // Counts every call, including those with no text, so a test can tell a cleared suggestion from
  // one never shown.
  void showSuggestion(const std::optional<std::string>& text) override {
    suggestion = text;
    ++suggestionShowings;
  }
  bool hasAnswerCheck() const override { return publisher; }
  bool storeAnswers() const override { return answerCheck; }
  void setStoreAnswers(bool on) override { answerCheck = on; }
  // With publisher true the answer comes from alive, whose default flags (see test_alive_flags)
  // count every node as alive.
  bool isNodeAlive(int n) const override { return !publisher || alive.isNodeAlive(n); }

  bool publisher;
  std::map<PanelText, std::string> texts;
  std::map<PanelCheck, bool> ticks;
  std::string fileNameText;
  std::optional<std::string> suggestion;
  int suggestionShowings = 0;
  bool answerCheck = false;
  AliveFlags alive;
};

} // namespace qz::test
