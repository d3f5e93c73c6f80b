/*
 * Edits one automation document resource in a modal dialog. attach binds the resource and fills
 * the boxes. The Load, Save and Edit buttons work on its data straight away and refresh the data
 * state. The text boxes and check box reach the resource only through OK, after the type and file
 * type pass their checks; Cancel rejects and leaves those fields as they were.
 */
#include "model/ui/RAUDOCFrm.h"

#include "model/core/RAutoDoc.h"
#include "platform/core/CommonDialog.h"
#include "platform/core/Cp1252.h"
#include "platform/core/Messages.h"
#include "platform/ui/Display.h"
#include "platform/ui/Forms.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qz {

namespace {
// A file type is one to eight letters, digits, '$' or '_': "DOC_1" passes, "my.doc" fails on the
// dot and an empty text fails.
bool validFileType(const std::string& t) {
  if (t.empty() || t.size() > 8)
    return false;
  for (const char c : t)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '$' ||
          c == '_'))
      return false;
  return true;
}
} // namespace

RAUDOCFrm::RAUDOCFrm() {
  setObjectName("RAUDOCFrm");
  setWindowTitle(toQt("Automation resource configuration"));
  type_ = new QLineEdit;
  type_->setObjectName("TxtType");
  type_->setMaxLength(8);
  desc_ = new QLineEdit;
  desc_->setObjectName("TxtDesc");
  fileType_ = new QLineEdit;
  fileType_->setObjectName("TxtFileType");
  // Matches the eight-character limit validFileType enforces.
  fileType_->setMaxLength(8);
  server_ = new QLineEdit;
  server_->setObjectName("TxtServer");
  properties_ = new QPlainTextEdit;
  properties_->setObjectName("TxtProperties");
  // Tab moves to the next control instead of being typed into the properties.
  properties_->setTabChangesFocus(true);
  refreshing_ = new QCheckBox(toQt("Refreshing"));
  refreshing_->setObjectName("ChkRefreshing");
  dataLen_ = new QLineEdit;
  dataLen_->setObjectName("TxtDataLen");
  // Shows the data's length only; it is set by showDataState and never stored back.
  dataLen_->setReadOnly(true);
  load_ = new QPushButton(toQt("&Load"));
  save_ = new QPushButton(toQt("&Save"));
  edit_ = new QPushButton(toQt("&Edit"));
  ok_ = new QPushButton(toQt("OK"));
  cancel_ = new QPushButton(toQt("Cancel"));
  // Enter presses OK, so it runs the same checks as a click.
  ok_->setDefault(true);

  auto* form = new QFormLayout;
  form->addRow(toQt("Type:"), type_);
  form->addRow(toQt("Description:"), desc_);
  form->addRow(toQt("File type:"), fileType_);
  form->addRow(toQt("Server:"), server_);
  form->addRow(toQt("Properties:"), properties_);
  form->addRow(refreshing_);
  form->addRow(toQt("Data:"), dataLen_);
  auto* data = new QHBoxLayout;
  data->addWidget(load_);
  data->addWidget(save_);
  data->addWidget(edit_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  auto* all = new QVBoxLayout(this);
  all->addLayout(form);
  all->addLayout(data);
  all->addLayout(buttons);

  connect(load_, &QPushButton::clicked, this, &RAUDOCFrm::loadClicked);
  connect(save_, &QPushButton::clicked, this, &RAUDOCFrm::saveClicked);
  connect(edit_, &QPushButton::clicked, this, &RAUDOCFrm::editClicked);
  connect(ok_, &QPushButton::clicked, this, &RAUDOCFrm::okClicked);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

RAUDOCFrm::~RAUDOCFrm() = default;

bool RAUDOCFrm::attach(Resource& resource) {
  doc_ = dynamic_cast<RAutoDoc*>(&resource);
  if (!doc_) {
    msgBox("Trying to configure with wrong resource type (" + resource.className() + ")");
    return false;
  }
  showValues();
  return true;
}

void RAUDOCFrm::showValues() {
  if (!doc_)
    return;
  type_->setText(toQt(doc_->automationType()));
  desc_->setText(toQt(doc_->description()));
  fileType_->setText(toQt(doc_->fileType()));
  server_->setText(toQt(doc_->server()));
  properties_->setPlainText(toQt(doc_->properties()));
  refreshing_->setChecked(doc_->refreshing());
  showDataState();
}

void RAUDOCFrm::showDataState() {
  if (!doc_)
    return;
  // Any positive length counts as data: Save is enabled and Load becomes Reload; zero or less
  // disables Save.
  if (doc_->dataLen() > 0) {
    load_->setText(toQt("Re&load"));
    save_->setEnabled(true);
    dataLen_->setText(QString::number(doc_->dataLen()));
  } else {
    load_->setText(toQt("&Load"));
    dataLen_->setText(toQt("<No data>"));
    save_->setEnabled(false);
  }
}

void RAUDOCFrm::loadClicked() {
  if (!doc_)
    return;
  const auto path = commonDialog().openFile(FileDialogRequest{});
  if (!path)
    return;
  // Kept before loading so that Save later proposes the same name.
  doc_->rememberFilename = *path;
  doc_->loadData(*path);
  showDataState();
}

void RAUDOCFrm::saveClicked() {
  if (!doc_)
    return;
  FileDialogRequest request;
  request.fileName = doc_->rememberFilename;
  const auto path = commonDialog().saveFile(request);
  if (!path)
    return;
  doc_->saveData(*path);
}

void RAUDOCFrm::editClicked() {
  if (doc_)
    doc_->editData();
  // The data state is refreshed after the edit, as after a load.
  showDataState();
}

void RAUDOCFrm::okClicked() {
  if (!doc_)
    return;
  const std::string type = fromQt(type_->text());
  // The comparison is exact and case-sensitive: only PPT, WRD, GEN, EXL and ACC pass, so "ppt" is
  // refused and the dialog stays open.
  if (type != "PPT" && type != "WRD" && type != "GEN" && type != "EXL" && type != "ACC") {
    msgBox("Invalid Automation Type", Buttons::Ok, Icon::Exclamation);
    return;
  }
  const std::string fileType = fromQt(fileType_->text());
  if (!validFileType(fileType)) {
    msgBox("Invalid File Type", Buttons::Ok, Icon::Exclamation);
    return;
  }
  // Every check passes before the first setter, so a refused OK leaves the resource unchanged.
  doc_->setAutomationType(type);
  doc_->setDescription(fromQt(desc_->text()));
  doc_->setFileType(fileType);
  doc_->setServer(fromQt(server_->text()));
  doc_->setProperties(fromQt(properties_->toPlainText()));
  doc_->setRefreshing(refreshing_->isChecked());
  accept();
}

void configureAutoDoc(Resource& resource) {
  RAUDOCFrm dialog;
  centreOnScreen(dialog);
  // A wrong resource kind has already been told by attach, and the dialog is never shown.
  if (!dialog.attach(resource))
    return;
  runModal(dialog);
}

} // namespace qz
