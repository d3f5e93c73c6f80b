/*
 * Draws a screen's instance array onto its ScreenForm. showInstances hides the controls left from
 * the last drawing, then walks slots 1 to n. A What as long as a JUID is looked up among the
 * question set's resources and drawn by showResource. TEXT, SHEP and ERROR go to showStandardItem,
 * and any other What is drawn as ERROR. When live, TEXT and SHEP use the form's label and shape
 * arrays; in the layout view each item is a placeholder captioned with its What and the start of
 * its How.
 */
#include "stage/ui/PlacedItems.h"

#include "model/core/HowString.h"
#include "model/core/Identifiers.h"
#include "model/core/Node.h"
#include "model/core/QuestionSet.h"
#include "model/ui/FormControls.h"
#include "model/ui/ResourceViews.h"
#include "model/ui/ScreenForm.h"
#include "platform/core/Cp1252.h"
#include "platform/core/Messages.h"
#include "platform/ui/Colors.h"
#include "shell/core/Log.h"
#include "shell/core/Startup.h"
#include "shell/core/URLCoding.h"

#include <QLabel>

namespace qz {

namespace {

constexpr std::uint32_t kInactiveTitleBar = 0x80000003;
constexpr std::uint32_t kInactiveTitleText = 0x80000013;
// Stands in for any How shorter than twelve characters.
const char* const kDefaultPlacement = "000000064064";

// Standard items are drawn on the form that holds the placeholder; this is nullptr when the parent
// is not a ScreenForm.
ScreenForm* formOf(QWidget& target) { return qobject_cast<ScreenForm*>(target.parentWidget()); }

bool isStandard(const std::string& what) {
  return what == "TEXT" || what == "SHEP" || what == "ERROR";
}

void showText(ScreenForm& form, const std::string& how, int index) {
  QLabel* label = form.aLabel()(index);
  label->show();
  // Emptied and shrunk before placeFromHow, so no text or size from an earlier item remains.
  label->clear();
  label->resize(8, 8);
  placeFromHow(*label, how);
  applyFont(*label, how);
  label->raise();
  label->setText(toQt(urlDecode(howParam(how, "TextContent"))));
  // The label keeps its width and grows downwards to its text.
  label->resize(label->width(), std::max(label->heightForWidth(label->width()), 0));
  label->show();
}

void showShape(ScreenForm& form, const std::string& how, int index) {
  ShapeControl* shape = form.aShape()(index);
  shape->show();
  placeFromHow(*shape, how);
  shape->raise();
  // A parameter is applied only when How has it, so a missing one keeps the shape's current
  // setting; the value passes through leadingNumber.
  const auto number = [&how](const char* name, auto apply) {
    const std::string value = howParam(how, name);
    if (!value.empty())
      apply(leadingNumber(value));
  };
  number("ShapeShape", [shape](double v) { shape->setShape(int(v)); });
  number("ShapeStyle", [shape](double v) { shape->setFillStyle(int(v)); });
  number("ShapeBack", [shape](double v) { shape->setBackStyle(int(v)); });
  // A width of zero or below is not applied.
  number("ShapeWidth", [shape](double v) {
    if (v > 0)
      shape->setBorderWidth(int(v));
  });
  number("ColourLine", [shape](double v) { shape->setBorderColour(std::uint32_t(v)); });
  number("Colour1", [shape](double v) { shape->setFillColour(std::uint32_t(v)); });
  number("Colour2", [shape](double v) { shape->setBackColour(std::uint32_t(v)); });
  shape->show();
}

} // namespace

QLabel* newPlaceholder(ScreenForm& form, int index) {
  QLabel* placeholder = form.aPlaceholder()(index);
  placeholder->show();
  placeholder->raise();
  QPalette palette = placeholder->palette();
  palette.setColor(QPalette::Window, colorFromBgr(kInactiveTitleBar));
  palette.setColor(QPalette::WindowText, colorFromBgr(kInactiveTitleText));
  placeholder->setPalette(palette);
  return placeholder;
}

bool showStandardItem(QWidget& target, const std::string& what, const std::string& how, bool live,
                      int index) {
  // Returns false before anything changes, so showInstances can fall back to drawing ERROR.
  if (!isStandard(what))
    return false;
  if (live) {
    ScreenForm* form = formOf(target);
    if (!form)
      return false;
    // ERROR matches neither test: when live it draws nothing, yet it counts as shown.
    if (what == "TEXT")
      showText(*form, how, index);
    else if (what == "SHEP")
      showShape(*form, how, index);
    return true;
  }
  placeFromHow(target, how);
  // The caption is What followed by the first twelve characters of How in brackets; any rest of
  // How follows after a CR, so "TEXT" with How "000000064064" gives "TEXT(000000064064)".
  std::string caption = what + "(" + how.substr(0, 12) + ")";
  if (how.size() > 12)
    caption += "\r" + how.substr(12);
  if (auto* label = qobject_cast<QLabel*>(&target)) {
    label->setTextFormat(Qt::PlainText);
    label->setText(toQtDisplay(caption));
  }
  target.raise();
  target.show();
  return true;
}

void showInstances(ScreenForm& form, Node& screen, bool live) {
  const GInstancesArray* items = screen.instances();
  const int n = items ? items->count() : 0;
  // Element 0 of the label, shape and picture arrays is left as it is, while every placeholder,
  // element 0 included, is hidden.
  form.aLabel().hideFrom(1);
  form.aPlaceholder().hideFrom(0);
  form.aShape().hideFrom(1);
  form.aPicture().hideFrom(1);
  form.clearSurface();
  if (n <= 0)
    return;
  for (int i = 1; i <= n; ++i) {
    const std::string what = items->what(i);
    if (what.empty())
      continue;
    // Live, the array's templ() placeholder only carries the item to its form; in the layout view
    // each slot gets its own placeholder, with the same index as the slot.
    QWidget* target = live ? form.aPlaceholder().templ() : newPlaceholder(form, i);
    std::string how = items->how(i);
    // The item is still drawn after the warning, at the default placement.
    if (how.size() < 12) {
      msgBox("Serious error: An resource instance has no parameters. Defaulting (temporary) to "
             "top left.",
             Buttons::Ok, Icon::Critical);
      how = kDefaultPlacement;
    }
    // A missing resource is reported and skipped, and the slots after it are still drawn.
    if (what.size() == kJuidLength) {
      const QuestionSet* set = screen.qParent;
      const ResourceRef resource = set ? set->resources.find(what) : nullptr;
      if (!resource) {
        msgBox("A resource referenced by this screen is missing!", Buttons::Ok, Icon::Critical);
        continue;
      }
      writeLog("About to show resource " + resource->description(), 3);
      showResource(*resource, *target, how, live, i);
      writeLog("Done", 3);
    } else if (!showStandardItem(*target, what, how, live, i)) {
      showStandardItem(*target, "ERROR", how, live, i);
    }
  }
  // The form is repainted once, after all slots, so that pictures drawn on its surface appear.
  form.update();
}

} // namespace qz
