/*
 * A dialog that edits one configuration request held in a ConfigExchange, which the dialog both
 * reads and updates. The constructor builds a property list and four hidden frames (font, text,
 * shape, colour), then fill() copies the current settings into the controls. Picking a property
 * shows only the frame of its group code. Every edit goes through setParam(), which stores into
 * config_ and redraws the font summary and colour swatches. done() fixes the answer:
 * config_.result() after Accepted, the untouched request otherwise; configure() wraps all of this
 * in one modal call.
 */
#include "designer/ui/ConfigFrm.h"

#include "model/ui/ShapeControl.h"
#include "platform/core/CommonDialog.h"
#include "platform/core/Cp1252.h"
#include "platform/ui/Forms.h"
#include "shell/core/Startup.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <sstream>

namespace qz {

namespace {

const char* const kShapeShapes[] = {
    "0 - Rectangle",         "1 - Square",        "2 - Oval", "3 - Circle",
    "4 - Rounded Rectangle", "5 - Rounded Square"};
const char* const kShapeStyles[] = {
    "0 - Solid",           "1 - Transparent",       "2 - Horizontal Line", "3 - Vertical Line",
    "4 - Upward Diagonal", "5 - Downward Diagonal", "6 - Cross",           "7 - Diagonal Cross"};
const char* const kShapeBacks[] = {"0 - Transparent", "1 - Opaque"};
const char* const kColourParams[] = {"ColourLine", "Colour1", "Colour2"};
const char* const kColourCaptions[] = {"Line Colour", "Colour 1", "Colour 2"};

// Whole values below 1e9 in magnitude print without a fraction, so a font size of 12.0 becomes
// "12" rather than the "12.000000" of std::to_string. Other values use the stream's default
// format, so 10.5 becomes "10.5".
std::string numberText(double value) {
  if (value == std::floor(value) && std::fabs(value) < 1e9)
    return std::to_string(static_cast<long long>(value));
  std::ostringstream out;
  out << value;
  return out.str();
}

QComboBox* listOf(QWidget* parent, std::initializer_list<const char*> items) {
  auto* list = new QComboBox(parent);
  for (const char* item : items)
    list->addItem(QString::fromLatin1(item));
  return list;
}

// The entry whose leading number is the setting's, or none.
void selectByNumber(QComboBox* list, const std::string& value) {
  if (value.empty())
    return;
  // An entry matches when leadingNumber of its caption equals that of the setting, so a stored "2
  // - Oval" or "2" both pick the third shape. With no match the current entry stays as it was.
  const int wanted = int(leadingNumber(value));
  for (int i = 0; i < list->count(); ++i)
    if (int(leadingNumber(fromQt(list->itemText(i)))) == wanted) {
      list->setCurrentIndex(i);
      return;
    }
}

std::uint32_t colourOf(const std::string& value) {
  // An empty setting gives 0 (black). The value goes through a 64-bit integer first, so a negative
  // number is converted with defined behaviour before being cut down to 32 bits.
  return value.empty() ? 0 : std::uint32_t(std::int64_t(leadingNumber(value)));
}

} // namespace

ConfigFrm::ConfigFrm(const std::string& request, QWidget* parent)
    : QDialog(parent), config_(request), exchangeText_(request) {
  loadForm(*this, QStringLiteral("ConfigFrm"), Placement::Kept, Border::Fixed);
  setWindowTitle(QStringLiteral("Configure Item"));
  // CustomizeWindowHint with only the title hint leaves a tool window without the usual system
  // buttons on its title bar.
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

  auto* hint = new QLabel(QStringLiteral("Select a property from the list below, and modify its "
                                         "settings in the frame on the right."),
                          this);
  hint->setWordWrap(true);
  hint->setTextFormat(Qt::PlainText);
  propList_ = new QListWidget(this);
  propList_->setAccessibleName(QStringLiteral("Properties"));
  done_ = new QPushButton(QStringLiteral("Done"), this);
  done_->setDefault(true);

  fontFrame_ = new QGroupBox(QStringLiteral("Font specificaton"), this);
  fontButton_ = new QPushButton(QStringLiteral("Change"), fontFrame_);
  fontText_ = new QLineEdit(fontFrame_);
  fontText_->setReadOnly(true);
  fontText_->setAccessibleName(QStringLiteral("Font"));
  auto* fontLayout = new QVBoxLayout(fontFrame_);
  fontLayout->addWidget(fontText_);
  fontLayout->addWidget(fontButton_);

  textFrame_ = new QGroupBox(QStringLiteral("Text"), this);
  textContent_ = new QPlainTextEdit(textFrame_);
  textContent_->setAccessibleName(QStringLiteral("Text content"));
  // Tab moves focus instead of inserting a tab character. The focus-out caught by the event filter
  // then commits the text.
  textContent_->setTabChangesFocus(true);
  textContent_->installEventFilter(this);
  auto* textLayout = new QVBoxLayout(textFrame_);
  textLayout->addWidget(textContent_);

  shapeFrame_ = new QGroupBox(QStringLiteral("Shape specification"), this);
  shapeShape_ = listOf(shapeFrame_, {kShapeShapes[0], kShapeShapes[1], kShapeShapes[2],
                                     kShapeShapes[3], kShapeShapes[4], kShapeShapes[5]});
  shapeStyle_ =
      listOf(shapeFrame_, {kShapeStyles[0], kShapeStyles[1], kShapeStyles[2], kShapeStyles[3],
                           kShapeStyles[4], kShapeStyles[5], kShapeStyles[6], kShapeStyles[7]});
  shapeWidth_ = listOf(shapeFrame_, {"1", "2", "3", "4", "5", "6", "7", "8", "9"});
  shapeBack_ = listOf(shapeFrame_, {kShapeBacks[0], kShapeBacks[1]});
  shapeShape_->setAccessibleName(QStringLiteral("Shape"));
  shapeStyle_->setAccessibleName(QStringLiteral("Fill style"));
  shapeWidth_->setAccessibleName(QStringLiteral("Border width"));
  shapeBack_->setAccessibleName(QStringLiteral("Back style"));
  outerShape_ = new ShapeControl(shapeFrame_);
  // The preview shape sits inside the outer one: 60x40 at (10,10) within an 80x60 minimum, so a
  // frame shows round it.
  innerShape_ = new ShapeControl(outerShape_);
  outerShape_->setMinimumSize(80, 60);
  innerShape_->setGeometry(10, 10, 60, 40);
  auto* shapeLayout = new QGridLayout(shapeFrame_);
  shapeLayout->addWidget(shapeShape_, 0, 0);
  shapeLayout->addWidget(shapeStyle_, 1, 0);
  shapeLayout->addWidget(shapeWidth_, 2, 0);
  shapeLayout->addWidget(shapeBack_, 3, 0);
  shapeLayout->addWidget(outerShape_, 0, 1, 4, 1);

  colourFrame_ = new QGroupBox(QStringLiteral("Colour specification"), this);
  auto* colourLayout = new QGridLayout(colourFrame_);
  for (int i = 0; i < 3; ++i) {
    colourButtons_[i] = new QPushButton(QString::fromLatin1(kColourCaptions[i]), colourFrame_);
    colourLayout->addWidget(colourButtons_[i], i, 0);
    connect(colourButtons_[i], &QPushButton::clicked, this, [this, i] { changeColour(i); });
  }
  // There is a fourth swatch without a button. showColours() paints it with all three colours at
  // once.
  for (int i = 0; i < 4; ++i) {
    colourShapes_[i] = new ShapeControl(colourFrame_);
    colourShapes_[i]->setMinimumSize(24, 16);
    colourLayout->addWidget(colourShapes_[i], i, 1);
  }

  auto* frames = new QVBoxLayout;
  for (QGroupBox* frame : {fontFrame_, textFrame_, shapeFrame_, colourFrame_}) {
    // Every frame starts hidden. chooseProperty() shows the one matching the selected row.
    frame->hide();
    frames->addWidget(frame);
  }
  frames->addStretch();
  auto* left = new QVBoxLayout;
  left->addWidget(hint);
  left->addWidget(propList_);
  left->addWidget(done_);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left);
  layout->addLayout(frames, 1);

  connect(propList_, &QListWidget::currentRowChanged, this, &ConfigFrm::chooseProperty);
  connect(fontButton_, &QPushButton::clicked, this, &ConfigFrm::changeFont);
  connect(done_, &QPushButton::clicked, this, [this] {
    // The text is otherwise committed only on focus-out, so it is stored here before accept()
    // makes done() read config_.result(). commitText() does nothing when the text is unmodified,
    // so a second call is harmless.
    commitText();
    accept();
  });
  // Shape and fill style use the entry index directly, because their captions start at 0. Width
  // and back style read the caption's number instead: width entries start at "1", so index 0 means
  // width 1.
  connect(shapeShape_, &QComboBox::currentIndexChanged, this, [this](int i) {
    innerShape_->setShape(i);
    shapeChosen(shapeShape_, "ShapeShape");
  });
  connect(shapeStyle_, &QComboBox::currentIndexChanged, this, [this](int i) {
    innerShape_->setFillStyle(i);
    shapeChosen(shapeStyle_, "ShapeStyle");
  });
  connect(shapeWidth_, &QComboBox::currentIndexChanged, this, [this](int) {
    innerShape_->setBorderWidth(int(leadingNumber(fromQt(shapeWidth_->currentText()))));
    shapeChosen(shapeWidth_, "ShapeWidth");
  });
  connect(shapeBack_, &QComboBox::currentIndexChanged, this, [this](int) {
    innerShape_->setBackStyle(int(leadingNumber(fromQt(shapeBack_->currentText()))));
    shapeChosen(shapeBack_, "ShapeBack");
  });
  // fill() runs only after the combo boxes are connected. Its selections therefore reach the
  // slots, and loaded_ keeps those slots from writing back.
  fill();
}

void ConfigFrm::fill() {
  for (const std::string& property : config_.properties())
    propList_->addItem(toQt(property));
  textContent_->setPlainText(toQtDisplay(config_.getParam("TextContent")));
  // Clearing the modified flag stops commitText() from storing TextContent back when the user
  // never edited the text.
  textContent_->document()->setModified(false);
  selectByNumber(shapeShape_, config_.getParam("ShapeShape"));
  selectByNumber(shapeStyle_, config_.getParam("ShapeStyle"));
  selectByNumber(shapeWidth_, config_.getParam("ShapeWidth"));
  selectByNumber(shapeBack_, config_.getParam("ShapeBack"));
  // The preview is set explicitly because an entry left at index 0 emits no change signal.
  innerShape_->setShape(shapeShape_->currentIndex());
  innerShape_->setFillStyle(shapeStyle_->currentIndex());
  innerShape_->setBorderWidth(int(leadingNumber(fromQt(shapeWidth_->currentText()))));
  innerShape_->setBackStyle(int(leadingNumber(fromQt(shapeBack_->currentText()))));
  showFontText();
  showColours();
  // loaded_ is set only here, so selectByNumber() above stored nothing. From now on every list
  // change becomes a setting.
  loaded_ = true;
  if (propList_->count() > 0)
    propList_->setCurrentRow(0);
}

void ConfigFrm::chooseProperty(int row) {
  const std::string group =
      row < 0 ? std::string() : ConfigExchange::groupOf(fromQt(propList_->item(row)->text()));
  fontFrame_->setVisible(group == "FO");
  textFrame_->setVisible(group == "TE");
  shapeFrame_->setVisible(group == "SH");
  colourFrame_->setVisible(group == "CO");
}

void ConfigFrm::setParam(const std::string& name, const std::string& value) {
  config_.setParam(name, value);
  // Both displays are refreshed after every setting, whichever one changed.
  showFontText();
  showColours();
}

std::string ConfigFrm::getParam(const std::string& name) const { return config_.getParam(name); }

void ConfigFrm::showFontText() {
  const std::string face = config_.getParam("FontFace");
  const std::string size = config_.getParam("FontSize");
  const std::string style = config_.getParam("FontStyle");
  std::string text = face.empty() ? std::string("(default)") : face;
  if (!size.empty())
    text += ", " + size;
  // Each style digit stands for one attribute: 0 bold, 1 italic, 2 underline, 3 strikethrough.
  // Face "Arial", size "10" and style "02" show as "Arial, 10, bold, underline".
  if (style.find('0') != std::string::npos)
    text += ", bold";
  if (style.find('1') != std::string::npos)
    text += ", italic";
  if (style.find('2') != std::string::npos)
    text += ", underline";
  if (style.find('3') != std::string::npos)
    text += ", strikethrough";
  fontText_->setText(toQtDisplay(text));
}

void ConfigFrm::showColours() {
  for (int i = 0; i < 3; ++i) {
    colourShapes_[i]->setFillStyle(ShapeControl::Solid);
    colourShapes_[i]->setFillColour(colourOf(config_.getParam(kColourParams[i])));
  }
  // The fourth swatch combines the colours: ColourLine as its border, Colour1 as its fill and
  // Colour2 as its back.
  colourShapes_[3]->setBorderColour(colourOf(config_.getParam("ColourLine")));
  colourShapes_[3]->setFillColour(colourOf(config_.getParam("Colour1")));
  colourShapes_[3]->setBackColour(colourOf(config_.getParam("Colour2")));
}

void ConfigFrm::changeFont() {
  const QListWidgetItem* current = propList_->currentItem();
  // While FontColour is the selected property, the font button opens a colour dialog instead of
  // the font dialog.
  if (current && fromQt(current->text()) == "FontColour") {
    if (const auto colour = commonDialog().chooseColour(colourOf(config_.getParam("FontColour"))))
      setParam("FontColour", std::to_string(*colour));
    return;
  }
  FontChoice initial;
  initial.face = config_.getParam("FontFace");
  if (initial.face.empty())
    initial.face = "MS Sans Serif";
  // With no stored size, FontChoice keeps its own default size.
  if (const std::string size = config_.getParam("FontSize"); !size.empty())
    initial.size = leadingNumber(size);
  const std::string style = config_.getParam("FontStyle");
  initial.bold = style.find('0') != std::string::npos;
  initial.italic = style.find('1') != std::string::npos;
  initial.underline = style.find('2') != std::string::npos;
  initial.strikethrough = style.find('3') != std::string::npos;
  const auto chosen = commonDialog().chooseFont(initial);
  // A cancelled font dialog changes nothing.
  if (!chosen)
    return;
  // The digits are built in the same 0-3 order that showFontText() reads: bold plus italic gives
  // "01".
  std::string digits;
  if (chosen->bold)
    digits += '0';
  if (chosen->italic)
    digits += '1';
  if (chosen->underline)
    digits += '2';
  if (chosen->strikethrough)
    digits += '3';
  // After a choice the face and size are always written, even when they equal the defaults
  // offered.
  setParam("FontFace", chosen->face);
  setParam("FontSize", numberText(chosen->size));
  // A style that was never given and stays plain needs no line.
  if (!digits.empty() || !style.empty())
    setParam("FontStyle", digits);
}

void ConfigFrm::changeColour(int button) {
  // Only 0 to 2 index kColourParams.
  if (button < 0 || button > 2)
    return;
  if (const auto colour =
          commonDialog().chooseColour(colourOf(config_.getParam(kColourParams[button]))))
    setParam(kColourParams[button], std::to_string(*colour));
}

void ConfigFrm::shapeChosen(QComboBox* list, const char* name) {
  // The whole caption is stored, such as "4 - Rounded Rectangle". selectByNumber() reads it back
  // by its leading number.
  if (loaded_)
    setParam(name, fromQt(list->currentText()));
}

void ConfigFrm::commitText() {
  if (!textContent_->document()->isModified())
    return;
  // The flag is cleared first, so a later focus-out or Done does not store the same text again.
  textContent_->document()->setModified(false);
  setParam("TextContent", fromQt(textContent_->toPlainText()));
}

bool ConfigFrm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == textContent_ && event->type() == QEvent::FocusOut)
    commitText();
  // The event still goes on to the editor; the filter only watches for focus-out.
  return QDialog::eventFilter(watched, event);
}

void ConfigFrm::done(int result) {
  // Accept and reject both end here, so every way of closing sets the answer.
  exchangeText_ = result == QDialog::Accepted ? config_.result() : config_.request();
  QDialog::done(result);
}

std::string ConfigFrm::configure(const std::string& request, const QPoint* centre,
                                 QWidget* parent) {
  ConfigFrm dialog(request, parent);
  if (centre) {
    // adjustSize() gives the laid-out size before centring. A 300x200 dialog centred on (500,400)
    // gets its top-left corner at (350,300).
    dialog.adjustSize();
    dialog.move(centre->x() - dialog.width() / 2, centre->y() - dialog.height() / 2);
  }
  runModal(dialog);
  // The dialog lives on the stack, so its answer is read before it is destroyed at return.
  return dialog.exchange();
}

} // namespace qz
