/*
 * Writes down what a screen reader would hear from Qt's accessibility events. The constructor
 * registers the free function hear as Qt's update handler and switches platform accessibility on.
 * hear turns each event it cares about into a line and appends it to the one listening reader
 * through gListening. take, heard and lastFocus all read only the lines after the taken_ mark,
 * which take moves forward.
 */
#include "testsupport/gui/ScreenReader.h"

#include <QAccessible>

#include <dlfcn.h>

namespace qz::test {

namespace {

// The one reader that receives lines. A reader made while another lives never sets this, so its
// listening_ stays false and its destructor does nothing.
ScreenReader* gListening = nullptr;

// A desktop's screen reader switches assistive technology on through the
// platform's accessibility, which the offscreen platform has but never
// switches on; the switch is Qt's own, not part of its public interface.
bool switchOn(bool on) {
  // Three symbols are looked up by their linker names in the running process. If any one is
  // missing, the function returns false and no events are switched on.
  void* const* integration =
      static_cast<void* const*>(dlsym(RTLD_DEFAULT, "_ZN22QGuiApplicationPrivate20platform_"
                                                    "integrationE"));
  using Accessibility = void* (*)(const void*);
  using SetActive = void (*)(void*, bool);
  auto accessibility = reinterpret_cast<Accessibility>(
      dlsym(RTLD_DEFAULT, "_ZNK20QPlatformIntegration13accessibilityEv"));
  auto setActive =
      reinterpret_cast<SetActive>(dlsym(RTLD_DEFAULT, "_ZN22QPlatformAccessibility9setActiveEb"));
  if (!integration || !*integration || !accessibility || !setActive)
    return false;
  void* platform = accessibility(*integration);
  if (!platform)
    return false;
  setActive(platform, on);
  // Success is judged by Qt's own active flag ending up at the state that was asked for.
  return QAccessible::isActive() == on;
}

std::string textOf(QAccessibleInterface* face, QAccessible::Text which) {
  return face ? face->text(which).toStdString() : std::string();
}

std::string nameAndDescription(QAccessibleInterface* face) {
  const std::string description = textOf(face, QAccessible::Description);
  // A line reads "Save | Saves the file" when there is a description, and just "Save" when there
  // is none.
  return textOf(face, QAccessible::Name) + (description.empty() ? "" : " | " + description);
}

void hear(QAccessibleEvent* event) {
  if (!gListening)
    return;
  QAccessibleInterface* face = event->accessibleInterface();
  if (!face || !face->isValid())
    return;
  switch (event->type()) {
  case QAccessible::Focus:
    gListening->note("focus: " + nameAndDescription(face));
    break;
  case QAccessible::NameChanged:
    // Name and description changes of invisible objects are not noted.
    if (!face->state().invisible)
      gListening->note("name: " + textOf(face, QAccessible::Name));
    break;
  case QAccessible::DescriptionChanged:
    if (!face->state().invisible)
      gListening->note("description: " + nameAndDescription(face));
    break;
  case QAccessible::StateChanged:
    // Only changes that include the checked flag are noted, and the line reports the new checked
    // state.
    if (static_cast<QAccessibleStateChangeEvent*>(event)->changedStates().checked)
      gListening->note((face->state().checked ? "checked: " : "unchecked: ") +
                       textOf(face, QAccessible::Name));
    break;
  case QAccessible::ObjectShow:
    // Shows are noted only for the notification and alert roles; every other shown object is
    // ignored.
    if (face->role() == QAccessible::Notification || face->role() == QAccessible::AlertMessage)
      gListening->note("announced: " + nameAndDescription(face));
    break;
  default:
    break;
  }
}

} // namespace

ScreenReader::ScreenReader() {
  if (gListening)
    return;
  gListening = this;
  // The handler is installed before accessibility is switched on, so events sent once it is active
  // reach hear.
  QAccessible::installUpdateHandler(&hear);
  listening_ = switchOn(true);
}

ScreenReader::~ScreenReader() {
  if (gListening != this)
    return;
  switchOn(false);
  QAccessible::installUpdateHandler(nullptr);
  gListening = nullptr;
}

std::vector<std::string> ScreenReader::take() {
  // The lines after the mark are copied out and the mark moves to the end. heard_ itself keeps
  // every line, so the heard() accessor still returns all of them.
  std::vector<std::string> lines(heard_.begin() + std::ptrdiff_t(taken_), heard_.end());
  taken_ = heard_.size();
  return lines;
}

bool ScreenReader::heard(const std::string& line) const {
  // With a trailing "*", the pattern "focus: Save*" matches "focus: Save | Saves the file". A lone
  // "*" matches any line that has not been taken yet.
  const bool prefix = !line.empty() && line.back() == '*';
  const std::string wanted = prefix ? line.substr(0, line.size() - 1) : line;
  for (std::size_t i = taken_; i < heard_.size(); ++i) {
    if (prefix ? heard_[i].rfind(wanted, 0) == 0 : heard_[i] == wanted)
      return true;
  }
  return false;
}

std::string ScreenReader::lastFocus() const {
  // Walks back from the newest line and stops at the taken_ mark, so a focus line that was already
  // taken is never returned.
  for (std::size_t i = heard_.size(); i > taken_; --i) {
    if (heard_[i - 1].rfind("focus: ", 0) == 0)
      return heard_[i - 1];
  }
  return {};
}

} // namespace qz::test
