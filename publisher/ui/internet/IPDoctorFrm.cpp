/*
 * Builds the Internet Diagnostics window: a grid of the question server's sockets and two log
 * boxes, fed by the server log once the constructor has made the window its sink. Log text goes
 * first into the texts_ buffers through tcpTextSay. The repaint timer then copies only the buffers
 * that changed into the boxes, so bursts of log lines cost one repaint. tcpTimer_ rewrites the
 * state column through refreshStates, but the constructor only sets it up and does not start it.
 * Grid writes from the log pass through tcpGridSay, which ignores cells outside the grid.
 */
#include "publisher/ui/internet/IPDoctorFrm.h"

#include "net/core/MdlIP.h"
#include "platform/core/Cp1252.h"
#include "platform/core/Socket.h"
#include "platform/ui/Forms.h"
#include "platform/ui/KeyClick.h"
#include "platform/ui/WindowAccessible.h"
#include "server/core/QuestionService.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace qz {

IPDoctorFrm::IPDoctorFrm(QuestionService& internet, QWidget* parent)
    : QWidget(parent, Qt::Window), internet_(internet) {
  loadForm(*this, QStringLiteral("IPDoctorFrm"), Placement::Kept, Border::Fixed);
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Internet Diagnostics"));
  markAsWindow(*this);
  // The grid starts with a single row, row 0, which is the listening socket; tcpGridRows adds rows
  // for other sockets.
  grid_ = new QTableWidget(1, 3, this);
  grid_->setObjectName(QStringLiteral("TCPGrid"));
  grid_->setAccessibleName(QStringLiteral("Server sockets"));
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The arrows move among the cells; Tab goes on to the next control.
  grid_->setTabKeyNavigation(false);
  grid_->horizontalHeader()->hide();
  grid_->verticalHeader()->hide();
  for (int i = 0; i < 2; ++i) {
    logs_[std::size_t(i)] = new QPlainTextEdit(this);
    logs_[std::size_t(i)]->setReadOnly(true);
    logs_[std::size_t(i)]->setTabChangesFocus(true);
    logs_[std::size_t(i)]->setObjectName(QStringLiteral("TCPText%1").arg(i));
    logs_[std::size_t(i)]->setAccessibleName(i == 0 ? QStringLiteral("Problems")
                                                    : QStringLiteral("Traffic"));
  }
  facts_ = new QPushButton(QStringLiteral("Facts"), this);
  clear_ = new QPushButton(QStringLiteral("Clear"), this);
  auto* layout = new QGridLayout(this);
  layout->addWidget(grid_, 0, 0);
  layout->addWidget(logs_[0], 1, 0);
  layout->addWidget(logs_[1], 0, 1, 2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(facts_);
  buttons->addWidget(clear_);
  buttons->addStretch();
  layout->addLayout(buttons, 2, 0, 1, 2);
  resize(640, 420);

  // Columns 0 and 2 are 32 wide and column 1 takes the rest, less 5, but never less than 32. For
  // example, a 300-wide grid gives 300 - 69 = 231, and anything under 101 gives 32.
  grid_->setColumnWidth(0, 32);
  grid_->setColumnWidth(2, 32);
  grid_->setColumnWidth(1, std::max(32, grid_->width() - 32 - 32 - 5));
  Socket& listener = internet_.server().listener();
  tcpGridSay(0, servergrid::number, "0");
  tcpGridSay(0, servergrid::status,
             listener.listening()
                 ? "Listening"
                 : "Unable to listen (" + socketErrorText(listener.lastError()) + ")");

  // The line goes at the top of the traffic buffer, and the repaint is done at once instead of
  // waiting for the next tick.
  connect(facts_, &QPushButton::clicked, this, [this] {
    texts_[1].prepend(
        "Max sockets = " + std::to_string(internet_.server().listener().mostSockets()) + "\r\n");
    repaintLogs();
  });
  // Both buffers are emptied and shown at once rather than on the next timer tick.
  connect(clear_, &QPushButton::clicked, this, [this] {
    for (LogBoxText& text : texts_)
      text.clear();
    repaintLogs();
  });
  clickOnKeys(*facts_, [this] { facts_->click(); });
  clickOnKeys(*clear_, [this] { clear_->click(); });
  tcpTimer_.setInterval(2000);
  connect(&tcpTimer_, &QTimer::timeout, this, [this] { refreshStates(); });
  repaintTimer_.setInterval(int(LogBoxText::kRepaintMs));
  connect(&repaintTimer_, &QTimer::timeout, this, [this] { repaintLogs(); });
  repaintTimer_.start();
  // The sink is set last, after grid_ and the buffers exist, because log calls write into both.
  internet_.log().setSink(this);
}

// The sink is cleared only if it is still this window, so a sink that replaced it keeps its place.
IPDoctorFrm::~IPDoctorFrm() {
  if (internet_.log().sink() == this)
    internet_.log().setSink(nullptr);
}

// Problems go to buffer 0, the lower-left box, and every other level goes to buffer 1. Only the
// buffer changes here; the box shows it on the next repaint.
void IPDoctorFrm::tcpTextSay(std::string_view text, ServerLogLevel level) {
  texts_[level == ServerLogLevel::Problems ? 0 : 1].say(text);
}

// A cell outside the current grid is dropped without notice; for example, row 3 of a two-row grid.
// Each write puts a new item in the cell, owned by the table.
void IPDoctorFrm::tcpGridSay(int row, int column, std::string_view text) {
  if (row < 0 || row >= grid_->rowCount() || column < 0 || column >= grid_->columnCount())
    return;
  grid_->setItem(row, column, new QTableWidgetItem(toQt(logSafeText(text))));
}

// The grid only grows; a smaller count leaves the existing rows as they are.
void IPDoctorFrm::tcpGridRows(int rows) {
  if (rows > grid_->rowCount())
    grid_->setRowCount(rows);
}

// Only a buffer whose takeChanged reports a change is copied, so a quiet log is not reset on every
// tick.
void IPDoctorFrm::repaintLogs() {
  for (std::size_t i = 0; i < logs_.size(); ++i)
    if (texts_[i].takeChanged())
      logs_[i]->setPlainText(toQt(texts_[i].text()));
}

// Row 0 shows the listener's state and row i shows server.element(i). A null element leaves that
// row's cell unchanged, and states are shown as their integer values.
void IPDoctorFrm::refreshStates() {
  QuestionServer& server = internet_.server();
  tcpGridSay(0, servergrid::state, std::to_string(int(server.listener().state())));
  for (int i = 1; i < grid_->rowCount(); ++i)
    if (const Socket* socket = server.element(i))
      tcpGridSay(i, servergrid::state, std::to_string(int(socket->state())));
}

} // namespace qz
