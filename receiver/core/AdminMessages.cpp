/*
 * Receives administrator messages on one listening socket. onAccept takes the waiting connection,
 * starts gathering and sets a deadline from the network wait limit; onRead appends each piece up
 * to the character limit. Either onDisconnect or onTimer past that deadline calls finish. finish
 * clears the gathering state and listens again before showing anything, and the text is shown only
 * when adminMessageText accepts the peer as the question server.
 */
#include "receiver/core/AdminMessages.h"

#include "net/core/MdlIP.h"
#include "net/core/NetWait.h"
#include "platform/core/Clock.h"
#include "platform/core/Messages.h"
#include "platform/core/Socket.h"
#include "shell/core/Log.h"

namespace qz {

std::optional<std::string> adminMessageText(const std::string& data, const std::string& peer,
                                            const std::string& serverAddress) {
  // An empty server address rejects every peer, even an empty one.
  if (serverAddress.empty() || peer != serverAddress)
    return std::nullopt;
  std::string text = data.substr(0, kAdminMessageLimit);
  for (char& c : text) {
    const auto u = static_cast<unsigned char>(c);
    // Only bytes below 32 other than CR, LF and tab, and 127, become blanks; bytes of 128 and
    // above pass as they are.
    if ((u < 32 && c != '\r' && c != '\n' && c != '\t') || u == 0x7F)
      c = ' ';
  }
  return text;
}

AdminMessages::AdminMessages(Socket& socket, std::function<std::string()> serverAddress)
    : socket_(socket), serverAddress_(std::move(serverAddress)) {}

bool AdminMessages::start() {
  socket_.listen();
  if (socket_.state() == SocketState::Listening)
    return true;
  msgBox("An internet problem (" + socketErrorText(socket_.lastError()) +
         ")\rmay prevent you from receiving\rmessages from the administrator.");
  return false;
}

void AdminMessages::onAccept(std::int64_t id) {
  socket_.accept(id);
  gathering_ = true;
  text_.clear();
  peer_ = socket_.peerAddress();
  // For a wait limit of 30 seconds, the deadline lies 30000 ms after the accept.
  deadlineMs_ = clock().tickMs() + NetWait::limitSeconds() * 1000;
}

void AdminMessages::onRead(std::int32_t length) {
  std::string data;
  // The read comes before the gathering check, so bytes arriving outside a message are still read
  // and then dropped; a failed read counts as nothing arrived.
  if (socket_.read(data, length) < 0)
    data.clear();
  if (!gathering_)
    return;
  if (peer_.empty())
    peer_ = socket_.peerAddress();
  // With 1990 characters held, a 50-character piece adds only its first 10; once the limit is
  // reached, every further piece is dropped.
  if (text_.size() < kAdminMessageLimit)
    text_ += data.substr(0, kAdminMessageLimit - text_.size());
}

void AdminMessages::onDisconnect() {
  // What the system still holds arrived before the close.
  if (gathering_) {
    const std::int32_t waiting = socket_.recvNext();
    if (waiting > 0)
      onRead(waiting);
  }
  finish();
}

void AdminMessages::onTimer() {
  if (gathering_ && clock().tickMs() >= deadlineMs_) {
    writeLog("Message from " + peer_ + " cut off: the sender did not close in time", 2);
    finish();
  }
}

void AdminMessages::finish() {
  if (!gathering_)
    return;
  gathering_ = false;
  const std::string text = std::move(text_);
  // A moved-from string is valid but unspecified, so it is cleared before the next message gathers
  // into it.
  text_.clear();
  // The box waits for the learner; the socket listens again first, so the
  // next message is not refused meanwhile.
  listenAgain();
  // The server address is asked for only now; with no function given it is empty, which rejects
  // the message.
  if (const auto shown = adminMessageText(text, peer_, serverAddress_ ? serverAddress_() : ""))
    msgBox(*shown, Buttons::Ok, Icon::Information, "Message from administrator");
  else
    writeLog("Message from " + peer_ + " ignored: not the question server of the test", 2);
}

void AdminMessages::listenAgain() {
  socket_.disconnect();
  socket_.listen();
  if (socket_.state() != SocketState::Listening)
    msgBox("An internet problem (" + socketErrorText(socket_.lastError()) +
           ")\rmay prevent you from receiving\rmore messages.");
}

} // namespace qz
