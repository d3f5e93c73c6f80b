/*
 * Builds the widget each screen kind's form derives from, and keeps two process-wide tables: form
 * makers by form name, and the forms constructed so far in load order. The constructor loads the
 * named form layout and records the form in the loaded list. It then fixes the size, makes the
 * background white and accepts drops. It also creates the hidden editing panel, the template
 * element 0 of each control array, and a transparent drawing surface the size of the form.
 * findScreenForm prefers the most recently loaded form of a name and otherwise calls the
 * registered maker. ensureKindFaces fills the makers first. The destructor takes the form out of
 * the loaded list.
 */
#include "model/ui/ScreenForm.h"

#include "model/core/KindRegistry.h"
#include "model/core/Node.h"
#include "model/ui/LayoutDrag.h"
#include "platform/core/Cp1252.h"
#include "platform/core/Messages.h"
#include "platform/ui/AccessibleFactory.h"
#include "platform/ui/Forms.h"
#include "shell/core/Log.h"
#include "shell/core/Placement.h"

#include <QAccessibleWidget>
#include <QDropEvent>
#include <QGroupBox>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <map>
#include <vector>

namespace qz {

namespace {

// 7335 x 6450 twips.
constexpr int kFormWidth = 7335 / kTwipsPerPixel;
constexpr int kFormHeight = 6450 / kTwipsPerPixel;

constexpr const char* kPictureName = "APicture";
// The screen's texts that a first control was last described with.
constexpr const char* kLeadProperty = "qzScreenLead";

// A screen form is the group of its screen's answers; a placed picture is an
// image to assistive technology.
QAccessibleInterface* screenAccessible(const QString& className, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  // Answers only when asked for the object's own most derived class, and gives nullptr for
  // everything else, so those objects keep their default handling.
  if (!widget || className != QLatin1String(object->metaObject()->className()))
    return nullptr;
  if (qobject_cast<ScreenForm*>(object))
    return new QAccessibleWidget(widget, QAccessible::Grouping);
  // A widget named APicture counts as an image only when it sits directly on a screen form.
  if (object->objectName() == QLatin1String(kPictureName) &&
      qobject_cast<ScreenForm*>(widget->parentWidget()))
    return new QAccessibleWidget(widget, QAccessible::Graphic);
  return nullptr;
}

std::map<std::string, ScreenFormMaker>& makers() {
  static std::map<std::string, ScreenFormMaker> m;
  return m;
}

// Screen forms in load order.
std::vector<QPointer<ScreenForm>>& loaded() {
  static std::vector<QPointer<ScreenForm>> forms;
  return forms;
}

} // namespace

ScreenForm::ScreenForm(const QString& formName, std::string nodeClass,
                       const std::string& createdText, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint), nodeClass_(std::move(nodeClass)) {
  useAccessibleFactory(&screenAccessible);
  writeLog(createdText, 4);
  loadForm(*this, formName, Placement::Placed);
  // Held by QPointer, so a form deleted elsewhere shows up as null in the list instead of
  // dangling; findScreenForm matches entries by objectName.
  loaded().emplace_back(this);
  writeLog(fromQt(formName) + " load", 4);
  // Must come before the surface is created at the end of the constructor, since the surface takes
  // size().
  setFixedSize(kFormWidth, kFormHeight);
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  move(0, 0);
  // Each new form clears the process-wide drag flag.
  layoutDragging() = false;
  setAcceptDrops(true);

  panel_ = new QGroupBox(toQt("Content and marking"), this);
  panel_->setObjectName("ContentFrame");
  panel_->move(4, 4);
  panel_->setAutoFillBackground(true);
  QPalette face = panel_->palette();
  face.setColor(QPalette::Window, face.color(QPalette::Button));
  panel_->setPalette(face);
  panel_->hide();

  auto* label = new QLabel(this);
  label->setObjectName("ALabel");
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  labels_ = std::make_unique<ControlArray<QLabel>>(label);
  auto* shape = new ShapeControl(this);
  shape->setObjectName("AShape");
  // New shape elements copy only the template's parent and name; their shape, fill and colours
  // start at ShapeControl's defaults.
  shapes_ = std::make_unique<ControlArray<ShapeControl>>(shape, [](const ShapeControl& templ) {
    auto* copy = new ShapeControl(templ.parentWidget());
    copy->setObjectName(templ.objectName());
    return copy;
  });
  auto* placeholder = new QLabel(this);
  placeholder->setObjectName("APlaceholder");
  placeholder->setTextFormat(Qt::PlainText);
  placeholder->setWordWrap(true);
  placeholder->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  placeholder->setFrameShape(QFrame::Box);
  placeholder->setAutoFillBackground(true);
  placeholders_ = std::make_unique<ControlArray<QLabel>>(placeholder);
  const auto pictureStandIn = [this] {
    auto* picture = new QWidget(this);
    picture->setObjectName(kPictureName);
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    picture->setFocusPolicy(Qt::NoFocus);
    return picture;
  };
  pictures_ = std::make_unique<ControlArray<QWidget>>(
      pictureStandIn(), [pictureStandIn](const QWidget&) { return pictureStandIn(); });

  surface_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
  // Transparent, so until something is drawn the white window background shows through in
  // paintEvent.
  surface_.fill(Qt::transparent);
}

void ScreenForm::clearSurface() {
  surface_.fill(Qt::transparent);
  update();
}

void ScreenForm::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void ScreenForm::dragMoveEvent(QDragMoveEvent* event) {
  auto* source = qobject_cast<QWidget*>(event->source());
  // source is null for a drag from another application, and that null is passed to the check as it
  // is.
  if (gFromDragOver(source, event->position().toPoint()))
    event->acceptProposedAction();
  else
    event->ignore();
}

void ScreenForm::dropEvent(QDropEvent* event) {
  gFromDragDrop(qobject_cast<QWidget*>(event->source()), event->position().toPoint());
  // After the layout editor's drop procedure has run, the drop is marked not accepted.
  event->ignore();
}

void ScreenForm::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, surface_);
}

ScreenForm::~ScreenForm() {
  // Also drops entries whose forms are already gone.
  std::erase_if(loaded(),
                [this](const QPointer<ScreenForm>& f) { return f.isNull() || f == this; });
  writeLog(fromQt(objectName()) + " unload", 4);
}

bool ScreenForm::attach(Node& node) {
  if (node.className() != nodeClass_) {
    msgBox("Trying to configure with wrong node type");
    return false;
  }
  attached_ = true;
  node_ = &node;
  return true;
}

void ScreenForm::showNode(Node&, bool) {}

QWidget* ScreenForm::firstControl() const {
  // Removes const only so that the form itself can be returned as a QWidget*.
  auto* self = const_cast<ScreenForm*>(this);
  if (focusPolicy() & Qt::TabFocus)
    return self;
  // The loop starts at the form's successor and stops on coming back to the form. It takes the
  // first descendant that is visible, enabled and reachable by Tab.
  for (QWidget* at = nextInFocusChain(); at && at != this; at = at->nextInFocusChain()) {
    if (isAncestorOf(at) && at->isVisible() && at->isEnabled() &&
        (at->focusPolicy() & Qt::TabFocus))
      return at;
  }
  return nullptr;
}

QString ScreenForm::spokenScreen() const {
  std::vector<const QLabel*> texts;
  for (const QLabel* label : findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
    const QString name = label->objectName();
    // Counted if visible relative to the form, so texts are collected even before the form itself
    // is shown.
    if ((name == QLatin1String("ALabel") || name == QLatin1String("AQuestion")) &&
        label->isVisibleTo(this) && !label->text().trimmed().isEmpty())
      texts.push_back(label);
  }
  // Reading order: top to bottom, then left to right. For example, "Q" at (5,20), "A" at (200,20)
  // and "B" at (10,50) give "Q\nA\nB". The stable sort keeps child order for equal positions.
  std::stable_sort(texts.begin(), texts.end(), [](const QLabel* a, const QLabel* b) {
    return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
  });
  QStringList lines;
  for (const QLabel* label : texts)
    lines << label->text().trimmed();
  return lines.join(QLatin1Char('\n'));
}

void ScreenForm::introduce() {
  const QString lead = spokenScreen();
  setAccessibleDescription(lead);
  QWidget* first = firstControl();
  if (!first || first == this)
    return;
  // The control's own description, without the texts of an earlier showing.
  QString own = first->accessibleDescription();
  // The property holds the lead prepended last time, so repeated calls replace it instead of
  // stacking it. For example, own "Yes" with lead "Q?" becomes "Q?\nYes". On the next call with
  // lead "Q2", "Q?" is stripped and the result is "Q2\nYes".
  const QString before = first->property(kLeadProperty).toString();
  if (!before.isEmpty() && own.startsWith(before))
    own = own.mid(before.size()).trimmed();
  first->setProperty(kLeadProperty, lead);
  const QString both = lead.isEmpty() ? own : own.isEmpty() ? lead : lead + QLatin1Char('\n') + own;
  // Set only when the text differs from what the control already has.
  if (first->accessibleDescription() != both)
    first->setAccessibleDescription(both);
}

void ScreenForm::hideArrayControls() {
  // findChildren searches all descendants, so controls inside the editing panel whose names start
  // with "A" are hidden too.
  for (QWidget* child : findChildren<QWidget*>()) {
    if (child->objectName().startsWith('A'))
      child->hide();
  }
}

void ensureKindFaces() {
  static bool done = false;
  if (done)
    return;
  // Set first because registerBuiltInForms calls registerKindFace, which calls back into this
  // function.
  done = true;
  ensureBuiltInKinds();
  registerBuiltInForms();
}

void registerKindFace(const std::string& tag, KindDrawing drawing, ScreenFormMaker make) {
  ensureKindFaces();
  registerKindPicture(tag, std::move(drawing));
  const KindDescription* kind = kindEntry(tag);
  // For an unknown tag, or a kind without a form name, only the picture is registered and the
  // maker is dropped.
  if (make && kind && !kind->formName.empty())
    makers()[kind->formName] = std::move(make);
}

void registerScreenForm(const std::string& formName, ScreenFormMaker make) {
  ensureKindFaces();
  makers()[formName] = std::move(make);
}

void unregisterScreenForm(const std::string& formName) { makers().erase(formName); }

ScreenForm* findScreenForm(const std::string& formName) {
  ensureKindFaces();
  const QString name = toQt(formName);
  auto& forms = loaded();
  // Searched from the back, so the most recently loaded form of the name wins; null entries are
  // skipped.
  for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
    if (*it && (*it)->objectName() == name)
      return it->data();
  }
  const auto maker = makers().find(formName);
  if (maker != makers().end() && maker->second) {
    // A maker that returns nullptr falls through to the message.
    if (ScreenForm* form = maker->second())
      return form;
  }
  msgBox("Unable to find a form\rcalled '" + formName + "'.", Buttons::Ok, Icon::Critical);
  return nullptr;
}

void unloadScreenForms() {
  // Iterates over a copy because each delete runs the destructor, which erases from loaded().
  // Forms with a parent are left for the parent to delete.
  std::vector<QPointer<ScreenForm>> forms = loaded();
  for (const QPointer<ScreenForm>& form : forms)
    if (form && !form->parent())
      delete form.data();
}

void installScreenForms() { ensureKindFaces(); }

bool& layoutDragging() {
  static bool dragging = false;
  return dragging;
}

} // namespace qz
