/*
 * Keeps one copy of each program per user over a local socket. anotherCopyRunning first tries to
 * connect. If a server answers, it sends "FRONT", waits for the reply while serving its own
 * events, and warns the user only when the reply is not "1". Otherwise this copy listens on the
 * name, and answer handles later copies by bringing a window forward and replying "1" or "0".
 */
#include "shell/ui/PreviousCopy.h"

#include "platform/core/Clock.h"
#include "platform/core/Cp1252.h"
#include "platform/core/Messages.h"
#include "platform/core/Role.h"

#include <QApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

#include <unistd.h>

namespace qz {

namespace {

// Each message is one newline-terminated line; the reply is "1" when a window was brought forward
// and "0" when it was not.
const QByteArray kRequest = "FRONT\n";
const QByteArray kFound = "1\n";
const QByteArray kNotFound = "0\n";
constexpr int kConnectMs = 1000;
constexpr std::int64_t kReplyWaitMs = 5000;
constexpr std::int64_t kPollMs = 20;

// Searches visible top-level windows only, returning the first one found for either an exact
// caption or a caption that starts with title.
QWidget* windowCaptioned(const QString& title, bool prefix) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible())
      continue;
    const QString caption = window->windowTitle();
    if (prefix ? caption.startsWith(title) : caption == title)
      return window;
  }
  return nullptr;
}

} // namespace

PreviousCopy::PreviousCopy(QString name)
    : name_(name.isEmpty() ? defaultName() : std::move(name)) {}

PreviousCopy::~PreviousCopy() {
  if (server_)
    server_->close();
}

QString PreviousCopy::defaultName() {
  const QString program = isPublish() ? QStringLiteral("publish") : QStringLiteral("receiver");
  // The user's own runtime folder keeps other users away from the socket.
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  // The runtime folder is used only when it is set and exists; otherwise the temp folder is used,
  // with the user id appended to keep users apart.
  if (!runtime.isEmpty() && QDir(runtime).exists())
    return runtime + QStringLiteral("/quenza-") + program;
  return QDir::tempPath() + QStringLiteral("/quenza-") + program + QStringLiteral("-") +
         QString::number(getuid());
}

bool PreviousCopy::bringForward(const std::string& title) {
  const QString caption = toQt(title);
  QWidget* window = windowCaptioned(caption, false);
  if (!window)
    window = windowCaptioned(caption, true);
  if (!window)
    window = windowCaptioned(QStringLiteral("Test performance"), false);
  if (!window)
    return false;
  // A minimised window is restored first, since raising it alone would leave it minimised.
  if (window->isMinimized())
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  window->raise();
  window->activateWindow();
  return true;
}

bool PreviousCopy::anotherCopyRunning() {
  QLocalSocket socket;
  socket.connectToServer(name_);
  if (socket.waitForConnected(kConnectMs)) {
    socket.write(kRequest);
    socket.waitForBytesWritten(kConnectMs);
    // The running copy answers from its event loop; service ours meanwhile,
    // which also lets a copy in this very process answer.
    const std::int64_t start = clock().tickMs();
    // Polls every 20 ms for at most 5000 ms, ending early once the peer disconnects or a whole
    // line has arrived.
    while (!socket.canReadLine() && socket.state() == QLocalSocket::ConnectedState &&
           clock().tickMs() - start < kReplyWaitMs)
      clock().pause(kPollMs, ServiceEvents::Yes);
    const bool found = socket.canReadLine() && socket.readLine() == kFound;
    if (!found)
      msgBox("A copy of " + programTitle() + "\r" + "is already running.", Buttons::Ok,
             Icon::Exclamation);
    // Returns true whenever the connection succeeded, even with no reply, so this copy ends.
    return true;
  }

  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  // A failed listen is taken to mean a leftover socket file. It is removed and the listen is tried
  // once more, whose result is not checked.
  if (!server_->listen(name_)) {
    // Left behind by a copy that did not end cleanly: nobody answered on it.
    QLocalServer::removeServer(name_);
    server_->listen(name_);
  }
  connect(server_, &QLocalServer::newConnection, this, &PreviousCopy::answer);
  return false;
}

void PreviousCopy::answer() {
  while (QLocalSocket* peer = server_->nextPendingConnection()) {
    // Each peer socket deletes itself when the peer disconnects.
    connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
    connect(peer, &QLocalSocket::readyRead, peer, [peer] {
      if (!peer->canReadLine()) {
        // A partial line is waited for, but more than kRequest's 6 bytes with no newline cannot be
        // a request, so the connection is dropped.
        if (peer->bytesAvailable() > kRequest.size())
          peer->abort();
        return;
      }
      const bool request = peer->readLine() == kRequest;
      // bringForward runs only for a valid request, so other lines always get "0".
      peer->write(request && bringForward(programTitle()) ? kFound : kNotFound);
      peer->flush();
      peer->disconnectFromServer();
    });
  }
}

} // namespace qz
