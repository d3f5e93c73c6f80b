#include "receiver/core/AdminMessages.h"

#include "net/core/MdlIP.h"
#include "platform/core/Messages.h"
#include "platform/core/Socket.h"
#include "shell/core/Log.h"

namespace qz {

std::optional<std::string> adminMessageText(const std::string& data, const std::string& peer,
                                            const std::string& serverAddress) {
  if (serverAddress.empty() || peer != serverAddress)
    return std::nullopt;
  std::string text = data.substr(0, kAdminMessageLimit);
  for (char& c : text) {
    const auto u = static_cast<unsigned char>(c);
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

void AdminMessages::onAccept(std::int64_t id) { socket_.accept(id); }

void AdminMessages::onRead(std::int32_t length) {
  std::string data;
  if (socket_.read(data, length) < 0)
    data.clear();
  const std::string peer = socket_.peerAddress();
  if (const auto text = adminMessageText(data, peer, serverAddress_ ? serverAddress_() : ""))
    msgBox(*text, Buttons::Ok, Icon::Information, "Message from administrator");
  else
    writeLog("Message from " + peer + " ignored: not the question server of the test", 2);
  listenAgain();
}

void AdminMessages::listenAgain() {
  socket_.disconnect();
  socket_.listen();
  if (socket_.state() != SocketState::Listening)
    msgBox("An internet problem (" + socketErrorText(socket_.lastError()) +
           ")\rmay prevent you from receiving\rmore messages.");
}

} // namespace qz
