/*
 * Links the stage to the item configuration dialog. configureInstance asks instanceStep what a
 * slot allows and may show a message and stop. Otherwise it colours the slot's placeholder and
 * builds a request from the step's groups and the item's current How. It then opens the dialog
 * over the placeholder, stores a usable result as the new How and recaptions and recolours the
 * placeholder. editStyle runs the same dialog for a text style. installItemConfiguration registers
 * both as callbacks that hold the stage through a QPointer, so they go quiet once the stage is
 * destroyed.
 */
#include "designer/ui/InstanceConfigurer.h"

#include "designer/core/ConfigExchange.h"
#include "designer/core/InstanceConfiguration.h"
#include "designer/ui/ConfigFrm.h"
#include "model/core/DesignerHooks.h"
#include "model/core/GInstancesArray.h"
#include "model/core/Node.h"
#include "model/ui/ScreenForm.h"
#include "platform/core/Cp1252.h"
#include "platform/core/Messages.h"
#include "platform/ui/Colors.h"
#include "stage/ui/QShowFrm.h"

#include <QLabel>
#include <QPointer>

namespace qz {

namespace {

// Colours passed to colorFromBgr: the first while the dialog is open over a placeholder, the
// second once it has closed.
constexpr std::uint32_t kActiveTitleBar = 0x80000002;
constexpr std::uint32_t kInactiveTitleBar = 0x80000003;

void colourPlaceholder(QLabel& placeholder, std::uint32_t colour) {
  QPalette palette = placeholder.palette();
  palette.setColor(QPalette::Window, colorFromBgr(colour));
  placeholder.setPalette(palette);
  // A QLabel paints its Window colour only when auto-fill is on.
  placeholder.setAutoFillBackground(true);
}

} // namespace

void configureInstance(QShowFrm& stage, int slot) {
  // With no screen loaded, items is null and instanceStep alone decides what happens.
  GInstancesArray* items = stage.nParent ? stage.nParent->instances() : nullptr;
  const InstanceStep step = instanceStep(items, slot);
  if (step.kind == InstanceStep::Kind::Nothing)
    return;
  if (step.kind == InstanceStep::Kind::Refuse) {
    msgBox(step.message);
    return;
  }
  // Only a placeholder the layout view made is coloured; none is made here.
  QPointer<QLabel> placeholder = stage.child && stage.child->aPlaceholder().exists(slot)
                                     ? stage.child->aPlaceholder()(slot)
                                     : nullptr;
  // QPointer turns null if the label is destroyed while the modal dialog runs, and it is tested
  // again after the dialog returns.
  if (placeholder)
    colourPlaceholder(*placeholder, kActiveTitleBar);
  // On this path the placeholder has already been coloured before the message is shown.
  if (step.kind == InstanceStep::Kind::NoOptions) {
    msgBox(step.message);
    return;
  }
  // The request joins the groups and the item's current How with a dot: groups "A" and How "B"
  // give "A.B".
  const std::string request = step.groups + "." + items->how(slot);
  // The dialog is centred in global coordinates over the placeholder, or over the stage when there
  // is none.
  const QPoint centre = placeholder ? placeholder->mapToGlobal(placeholder->rect().center())
                                    : stage.mapToGlobal(stage.rect().center());
  const std::string result = ConfigFrm::configure(request, &centre, &stage);
  // An unusable result leaves How unchanged, but the caption is still rewritten, from an empty
  // how.
  const auto how = howFromResult(step.groups, request, result);
  if (how)
    items->setHow(slot, *how);
  if (placeholder) {
    // Plain text keeps a caption from being read as rich text.
    placeholder->setTextFormat(Qt::PlainText);
    placeholder->setText(toQtDisplay(configuredCaption(step.what, how)));
    colourPlaceholder(*placeholder, kInactiveTitleBar);
  }
}

std::optional<std::string> editStyle(const std::string& style, QWidget* over) {
  std::optional<QPoint> centre;
  if (over)
    centre = over->mapToGlobal(over->rect().center());
  // With no widget no centre is passed, and the dialog chooses its own position.
  const std::string result =
      ConfigFrm::configure(styleRequest(style), centre ? &*centre : nullptr, over);
  return styleFromResult(result);
}

void installItemConfiguration(QShowFrm& stage) {
  QPointer<QShowFrm> guarded(&stage);
  // The QPointer is copied into each callback; once the stage is destroyed, configuring does
  // nothing and style editing gets no widget to centre over.
  stage.setInstanceConfigurer([guarded](int slot) {
    if (guarded)
      configureInstance(*guarded, slot);
  });
  setTextStyleEditor([guarded](const std::string& style) {
    return editStyle(style, guarded ? static_cast<QWidget*>(guarded.data()) : nullptr);
  });
}

} // namespace qz
