#include "model/ui/RPICCYFrm.h"

#include "model/core/BinaryFile.h"
#include "model/core/RPicture.h"
#include "model/ui/PictureImage.h"
#include "platform/core/CommonDialog.h"
#include "platform/core/Cp1252.h"
#include "platform/core/Error.h"
#include "platform/core/Messages.h"
#include "platform/ui/Display.h"
#include "platform/ui/Forms.h"
#include "shell/core/Placement.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <filesystem>

namespace qz {

namespace {

constexpr const char* kBitmapFilter = "16 or 256 colour bitmaps (*.bmp)|*.bmp";
constexpr int kDesignWidth = 4500 / kTwipsPerPixel;
constexpr int kDesignHeight = 1500 / kTwipsPerPixel;
constexpr int kLoadWidth = 1215 / kTwipsPerPixel;
constexpr int kReloadWidth = 735 / kTwipsPerPixel;
constexpr int kButtonHeight = 375 / kTwipsPerPixel;
constexpr int kMargin = 120 / kTwipsPerPixel;
// The least client area: Load (or Reload) and Save with a margin round them,
// so that a tiny picture never leaves its buttons outside the dialog.
constexpr int kLeastWidth = kMargin + kLoadWidth + kMargin + kReloadWidth + kMargin;
constexpr int kLeastHeight = kMargin + kButtonHeight + kMargin;

// Room for a title bar and borders before the window manager has drawn the
// dialog's frame.
constexpr int kFrameAllowanceWidth = 16;
constexpr int kFrameAllowanceHeight = 56;

// The screen the dialog opens on: the area it may take, its frame included.
QRect availableArea() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

// The frame's width and height beyond the client area: as drawn, or the
// allowance while there is none yet.
QSize frameExtra(const QWidget& window) {
  const QSize extra = window.frameGeometry().size() - window.size();
  if (extra.width() > 0 || extra.height() > 0)
    return extra;
  return {kFrameAllowanceWidth, kFrameAllowanceHeight};
}

void tellLoadError(const Error& e) {
  msgBox("Error during picture load (" + std::to_string(e.number()) + ")\r" + e.description());
}

} // namespace

RPICCYFrm::RPICCYFrm() {
  loadForm(*this, QStringLiteral("RPICCYFrm"), Placement::Kept, Border::Fixed);
  setWindowTitle(toQt("Picture resource configuration"));
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  setFixedSize(kDesignWidth, kDesignHeight);

  placeholder_ = new QLabel(this);
  placeholder_->setObjectName(QStringLiteral("APlaceholder"));
  placeholder_->setTextFormat(Qt::PlainText);
  placeholder_->setWordWrap(true);
  placeholder_->hide();

  load_ = new QPushButton(toQt("Load image"), this);
  load_->setObjectName(QStringLiteral("LoadButton"));
  load_->setGeometry(kMargin, kMargin, kLoadWidth, kButtonHeight);
  save_ = new QPushButton(toQt("Save"), this);
  save_->setObjectName(QStringLiteral("SaveButton"));
  save_->setGeometry(kMargin + kLoadWidth + kMargin, kMargin, kReloadWidth, kButtonHeight);
  save_->hide();
  // Times drawing; never shown.
  test_ = new QPushButton(toQt("Test"), this);
  test_->setObjectName(QStringLiteral("TestButton"));
  test_->hide();
  connect(load_, &QPushButton::clicked, this, [this] { loadClicked(); });
  connect(save_, &QPushButton::clicked, this, [this] { saveClicked(); });
  connect(test_, &QPushButton::clicked, this, [this] {
    if (!picture_)
      return;
    for (int i = 0; i < 30000; ++i)
      showPictureInstance(*picture_, &surface_, *placeholder_, {}, true);
    update();
  });

  surface_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
  surface_.fill(Qt::transparent);
}

// Lets go of the picture.
RPICCYFrm::~RPICCYFrm() { picture_ = nullptr; }

void RPICCYFrm::configure(Resource& resource) {
  RPICCYFrm form;
  if (!form.attach(resource))
    return;
  if (form.picture_->loadedFlag()) {
    // Sized to the picture and centred, whatever place the dialog last had.
    restorePlacementNow(form);
    form.sizeToPicture(form.picture_->description());
    centreOnScreen(form);
  }
  runModal(form);
}

bool RPICCYFrm::attach(Resource& resource) {
  auto* picture = dynamic_cast<RPicture*>(&resource);
  if (!picture) {
    msgBox("Trying to configure with wrong resource type");
    return false;
  }
  picture_ = picture;
  return true;
}

void RPICCYFrm::sizeToPicture(const std::string& name) {
  const RPicture* picture = picture_;
  if (!picture)
    return;
  // The client area is the picture where the buttons fit on it; the title
  // bar and borders are the window's. A picture larger than the screen is
  // shown as far as the screen holds it, so the dialog and its buttons stay
  // on the screen.
  QSize client(std::max(kLeastWidth, int(picture->width())),
               std::max(kLeastHeight, int(picture->height())));
  const QRect area = availableArea();
  if (area.isValid())
    client = client.boundedTo(area.size() - frameExtra(*this))
                 .expandedTo(QSize(kLeastWidth, kLeastHeight));
  setFixedSize(client);
  if (area.isValid()) {
    // A dialog already shown keeps its place where the new size allows.
    QRect frame = frameGeometry();
    frame.setSize(size() + frameExtra(*this));
    frame.moveLeft(std::clamp(frame.left(), area.left(),
                              std::max(area.left(), area.right() - frame.width() + 1)));
    frame.moveTop(std::clamp(frame.top(), area.top(),
                             std::max(area.top(), area.bottom() - frame.height() + 1)));
    move(frame.topLeft());
  }
  setWindowTitle(toQt(name + " (" + std::to_string(picture->width()) + "," +
                      std::to_string(picture->height()) + ")"));
  surface_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
  surface_.fill(Qt::white);
}

void RPICCYFrm::activate() {
  if (!picture_)
    return;
  if (picture_->loadedFlag()) {
    showPictureInstance(*picture_, &surface_, *placeholder_, {}, true);
    load_->setText(toQt("Reload"));
    load_->resize(kReloadWidth, load_->height());
    save_->show();
  } else {
    load_->setText(toQt("Load image"));
  }
  update();
}

void RPICCYFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  activate();
}

void RPICCYFrm::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, surface_);
}

void RPICCYFrm::loadClicked() {
  if (!picture_)
    return;
  try {
    FileDialogRequest request;
    request.filter = kBitmapFilter;
    request.fileMustExist = true;
    const std::optional<std::string> path = commonDialog().openFile(request);
    if (!path || path->empty())
      return;
    const PictureLoad load = picture_->loadPiccy(*path);
    if (load.problem)
      tell(*load.problem);
    if (!load.loaded)
      return;
    load_->hide();
    sizeToPicture(*path);
    activate();
  } catch (const Error& e) {
    tellLoadError(e);
  } catch (const std::exception& e) {
    tellLoadError(Error(err::invalidCall, e.what()));
  }
}

std::string RPICCYFrm::proposedSaveName(const std::string& description) {
  std::string name;
  for (const char c : description.substr(0, 8) + ".bmp") {
    const auto u = static_cast<unsigned char>(c);
    if (c == ' ' || c == '/' || u < 32 || u == 127)
      continue;
    name += c;
  }
  return name;
}

void RPICCYFrm::saveClicked() {
  if (!picture_)
    return;
  try {
    FileDialogRequest request;
    request.filter = kBitmapFilter;
    request.fileName = proposedSaveName(picture_->description());
    request.defaultExtension = "bmp";
    const std::optional<std::string> path = commonDialog().saveFile(request);
    if (!path || path->empty())
      return;
    std::error_code ec;
    if (std::filesystem::exists(*path, ec)) {
      msgBox("That file already exists.", Buttons::Ok, Icon::Exclamation);
      return;
    }
    if (const auto fault = picture_->drawFault())
      throw Error(kInvalidPictureError, *fault);
    load_->hide();
    save_->hide();
    // The buttons come back whether or not the writing goes through.
    struct ShowAgain {
      RPICCYFrm& form;
      ~ShowAgain() {
        form.load_->show();
        form.save_->show();
      }
    } showAgain{*this};
    BinaryFile file = BinaryFile::open(*path, BinaryFile::Access::Write);
    file.write(bitmapFileBytes(picture_->header(), picture_->pixels()));
    file.close();
  } catch (const Error& e) {
    tellLoadError(e);
  } catch (const std::exception& e) {
    tellLoadError(Error(err::invalidCall, e.what()));
  }
}

} // namespace qz
