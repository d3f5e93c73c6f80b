/*
 * Moves text over a Socket for both programs. sendWhole is the single write loop behind ipWrite
 * (frame fields, then the text) and ipSend (the text unframed). ipReadLength is the read loop
 * behind ipActualRead's three-part frame read. Reads draw from the socket's receive buffer, which
 * ipFillBuffer fills both from ipReadLength and as the read-event handler; its fillBusy flag makes
 * a call that starts while another is underway return at once. Every wait uses a NetWait and then
 * keepTrying, and failures come back as a StepOutcome.
 */
#include "net/core/MdlIP.h"

#include "net/core/MessageFrame.h"
#include "net/core/NetWait.h"
#include "platform/core/Error.h"
#include "platform/core/Role.h"
#include "shell/core/Debug.h"
#include "shell/core/Log.h"
#include "shell/core/Startup.h"

#include <algorithm>
#include <optional>

namespace qz {

namespace {

// Counts every character socket.write accepted, frame fields included. It is never reset, and it
// is reported by ipBytesSent and in the keep-trying status.
std::int64_t gBytesSent = 0;

// Nothing more can arrive: the connection has ended and the socket holds
// nothing that has not been taken.
bool connectionDrained(Socket& socket) {
  // Characters left in overflow can still be moved into data after the connection ends, so they
  // also count as something that can arrive.
  return !socket.connected() && socket.recvNext() <= 0 && socket.receiveBuffer().overflow.empty();
}

std::string sendStatus(Socket& socket) {
  return "[" + socketErrorText(socket.lastError()) + ", " + std::to_string(gBytesSent) + " total]";
}

// After a frame could not be read, its remains must not be taken for the
// start of the next one.
void discardFrameRemains(Socket& socket) {
  // Both buffers are emptied, so the next read starts only with characters still waiting in the
  // socket.
  socket.receiveBuffer().clear();
  socket.receiveBuffer().overflow.clear();
}

// ipSend's loop. pieceAt names the piece that the character at an offset
// belongs to, for the error message.
template <typename PieceAt>
StepOutcome sendWhole(Socket& socket, std::string_view text, const PieceAt& pieceAt,
                      WaitPolicy& waits) {
  std::string_view rest = text;
  try {
    // This is the number of writes in a row that may take nothing before the person is asked. It
    // is reset after any progress.
    std::int32_t retries = startup().netRetries;
    while (!rest.empty()) {
      // A wait reads the clock only once the socket has kept it waiting.
      std::optional<NetWait> wait;
      while (!socket.isWritable()) {
        if (!wait)
          wait.emplace(NetWait::Ends::PastLimit);
        // A connection that has ended will never take the rest.
        if (!socket.connected())
          return StepOutcome::failed();
        if (wait->ranOut()) {
          if (!keepTrying(waits, "Waiting to write to " + socket.peerAddress() +
                                     ". Keep trying?\r" + sendStatus(socket)))
            return StepOutcome::failed();
          // After "yes", the full limit applies again.
          wait->restart();
          continue;
        }
        wait->pause(waits, ServiceEvents::Yes);
      }
      // A 10000-character text goes as 4096, 4096 and 1808 when the socket takes each piece whole.
      const std::int32_t offered = std::int32_t(std::min<std::size_t>(rest.size(), kSendPieceSize));
      const std::int32_t written = socket.write(rest, offered);
      if (written > 0) {
        // Clamping keeps a write that reports more than was offered from removing past the end of
        // rest.
        const std::size_t taken = std::min<std::size_t>(std::size_t(written), rest.size());
        gBytesSent += std::int64_t(taken);
        rest.remove_prefix(taken);
        retries = startup().netRetries;
        continue;
      }
      if (retries > 0) {
        // Each empty write rests for the whole limit. With netRetries 3 and netBackoff 5 that is
        // three pauses of 15000 ms before asking.
        waits.pause(NetWait::limitSeconds() * 1000, ServiceEvents::Yes);
        --retries;
        continue;
      }
      if (!keepTrying(waits, "Nothing written . Keep trying?\r" + sendStatus(socket)))
        return StepOutcome::failed();
      // When the socket has no buffer space, it is flushed before writing again.
      if (socket.lastError() == sockerr::noBufferSpace)
        socket.flush();
      retries = startup().netRetries;
    }
    return StepOutcome::done();
  } catch (const std::exception& failure) {
    const Error error = errorOf(failure);
    // The message reads "number.piece", where piece is what pieceAt gives for the offset reached
    // within this call's text.
    return StepOutcome::failed(problem(
        "Error during send (" + std::to_string(error.number()) + "." +
            std::to_string(pieceAt(text.size() - rest.size())) + ")." + "\r" + error.description(),
        Buttons::Ok, Icon::None, {}, error.number()));
  }
}

} // namespace

std::int64_t ipBytesSent() { return gBytesSent; }

StepOutcome ipWrite(Socket& socket, std::string_view text, WaitPolicy& waits) {
  if (!isPublish())
    return StepOutcome::failed(accessedInErrorProblem("IPWrite"));
  if (text.size() > kMaxMessageText) {
    writeLog("Message of " + std::to_string(text.size()) + " characters is too long to send", 2);
    return StepOutcome::failed();
  }
  try {
    // The length, the checksum and the text are pieces 1, 2 and 3. The
    // fields go to the socket together with the start of the text, so that a
    // short message costs one write rather than three; the rest of a long
    // text goes from where it lies. The bytes on the wire are the same.
    const std::size_t together = std::min(text.size(), kSendPieceSize - kFrameHeaderSize);
    char first[kSendPieceSize];
    const std::string fields = messageFrameFields(text);
    std::copy(fields.begin(), fields.end(), first);
    std::copy_n(text.begin(), together, first + kFrameHeaderSize);
    // Offsets 0 to 4 are labelled piece 1, offsets 5 to 9 piece 2, and the rest piece 3.
    StepOutcome sent = sendWhole(
        socket, std::string_view(first, kFrameHeaderSize + together),
        [](std::size_t offset) -> std::int64_t {
          return offset < kFrameFieldSize ? 1 : offset < kFrameHeaderSize ? 2 : 3;
        },
        waits);
    // The remainder goes only after the first part succeeded.
    if (sent && together < text.size())
      sent = sendWhole(
          socket, text.substr(together), [](std::size_t) -> std::int64_t { return 3; }, waits);
    return sent;
  } catch (const std::exception&) {
    return StepOutcome::failed();
  }
}

StepOutcome ipRead(Socket& socket, std::string& text, WaitPolicy& waits) {
  if (!isReceiver())
    return StepOutcome::failed(accessedInErrorProblem("IPRead"));
  std::string message;
  // The text is read into a local string, so the caller's text stays untouched on failure.
  StepOutcome read = ipActualRead(socket, message, waits);
  if (read)
    text = std::move(message);
  return read;
}

StepOutcome ipActualRead(Socket& socket, std::string& message, WaitPolicy& waits) {
  if (!isReceiver())
    return StepOutcome::failed(accessedInErrorProblem("IPActualRead"));
  try {
    std::string lengthField;
    std::string checksumField;
    std::string text;
    // Each later part is read only if the earlier parts succeeded.
    StepOutcome read = ipReadLength(socket, lengthField, kFrameFieldSize, waits);
    if (read)
      read = ipReadLength(socket, checksumField, kFrameFieldSize, waits);
    if (read)
      read = ipReadLength(socket, text, frameTextLength(lengthField), waits);
    if (!read) {
      discardFrameRemains(socket);
      return read;
    }
    if (startup().debugMode && checksumField != kUncheckedChecksum)
      debugSay(fiveDigits(messageChecksum(text)) + " vs " + checksumField + " checksum");
    // By this point the frame has been taken whole, so the buffer needs no clearing on a checksum
    // failure.
    if (!checksumAccepts(checksumField, text)) {
      debugSay("CHECKSUM ERROR");
      return StepOutcome::failed(problem("Checksum error reading file."));
    }
    message = std::move(text);
    return StepOutcome::done();
  } catch (const std::exception&) {
    discardFrameRemains(socket);
    return StepOutcome::failed();
  }
}

StepOutcome ipReadLength(Socket& socket, std::string& text, std::int32_t n, WaitPolicy& waits) {
  Socket::ReceiveBuffer& buffer = socket.receiveBuffer();
  // A negative n is treated as 0, which takes the empty text at once.
  const std::size_t wanted = std::size_t(std::max<std::int32_t>(n, 0));
  // No count larger than the data buffer could ever be held, so waiting for it is refused.
  if (wanted > kReceiveBufferSize) {
    writeLog("Cannot wait for " + std::to_string(n) + " characters in one piece", 2);
    return StepOutcome::failed();
  }
  // A wait reads the clock only once the characters have kept it waiting:
  // characters that keep coming end the loop within `wanted` rounds anyway.
  std::optional<NetWait> wait;
  const auto ranOut = [&wait] {
    if (!wait)
      wait.emplace(NetWait::Ends::AtLimit);
    return wait->ranOut();
  };
  for (;;) {
    bool drained = false;
    while (buffer.held() < wanted) {
      const std::size_t before = buffer.held();
      // The recvNext count is passed even when it is 0, because a fill still moves characters out
      // of overflow.
      if (!buffer.overflow.empty() || socket.recvNext() > 0)
        ipFillBuffer(socket, socket.recvNext());
      // Progress loops again without looking at the clock. Once the wait has started, later
      // progress does not restart it.
      if (buffer.held() != before)
        continue;
      // A connection that has ended fails at once without asking, even though some characters are
      // held.
      if (connectionDrained(socket)) {
        drained = true;
        break;
      }
      if (ranOut())
        break;
      wait->pause(waits, ServiceEvents::No);
    }
    if (buffer.held() >= wanted) {
      // Only wanted characters are taken; the rest stay for the next field or frame.
      buffer.take(text, wanted);
      return StepOutcome::done();
    }
    if (drained)
      return StepOutcome::failed();
    if (!keepTrying(waits, "Waiting for data from host (Received " +
                               std::to_string(socket.recvNext()) + " of " + std::to_string(n) +
                               "). Keep trying?"))
      return StepOutcome::failed();
    // ranOut has created the wait before control reaches here.
    wait->restart();
  }
}

void ipFillBuffer(Socket& socket, std::int32_t n) {
  Socket::ReceiveBuffer& buffer = socket.receiveBuffer();
  if (buffer.fillBusy)
    return;
  buffer.fillBusy = true;
  // The flag is cleared on every way out, exceptions included.
  struct Release {
    bool& flag;
    ~Release() { flag = false; }
  } release{buffer.fillBusy};

  // What was taken goes before more is put behind what is left.
  buffer.compact();
  std::string& data = buffer.data;
  std::string& overflow = buffer.overflow;
  // Older characters waiting in overflow go into data before anything new is read. With data at
  // 99000, 3000 in overflow and a buffer size of 100009, 1009 of them move.
  if (!overflow.empty() && data.size() < kReceiveBufferSize) {
    const std::size_t moved = std::min(kReceiveBufferSize - data.size(), overflow.size());
    data.append(overflow, 0, moved);
    overflow.erase(0, moved);
  }
  // With no count given, the call only compacts and moves overflow.
  if (n <= 0)
    return;
  const std::size_t count = std::size_t(n);
  std::string received;
  // After the move above, overflow still holds characters only when data is full. New characters
  // therefore reach overflow only behind everything in data, and arrival order is kept.
  if (data.size() + count <= kReceiveBufferSize) {
    // Into an empty buffer the socket hands its own over, keeping ours for
    // its next receive.
    if (data.empty())
      socket.read(data, n);
    else if (socket.read(received, n) > 0)
      data += received;
  } else if (overflow.size() + count <= kReceiveBufferSize) {
    if (socket.read(received, n) > 0)
      overflow += received;
    writeLog("gMsgBuf overflowing (" + std::to_string(data.size()) + ")", 4);
  } else if (data.size() < kReceiveBufferSize && overflow.empty()) {
    // More is waiting than either buffer can take whole: take what fits, so
    // that a reader waiting for a frame still gets it.
    if (socket.read(received, std::int32_t(kReceiveBufferSize - data.size())) > 0)
      data += received;
  } else {
    // Neither buffer has room, so nothing is read. The characters stay in the socket for a later
    // call.
    writeLog("gMsgBuf andoverflow full (" + std::to_string(data.size()) + "," +
                 std::to_string(overflow.size()) + ")",
             4);
  }
}

StepOutcome ipSend(Socket& socket, std::string_view text, std::int64_t piece, WaitPolicy& waits) {
  return sendWhole(
      socket, text, [piece](std::size_t) { return piece; }, waits);
}

namespace {

StepOutcome refusal(Socket& socket, int code) {
  std::string text = "Unable to connect (" + std::to_string(code) + ").";
  const std::string words = socketErrorText(code);
  if (words != std::to_string(code))
    text += "\r" + words;
  StepOutcome outcome =
      StepOutcome::failed(problem(text, Buttons::Ok, Icon::Exclamation, {}, code));
  // The problem stays attached, but ok follows whether the socket is connected anyway.
  outcome.ok = socket.connected();
  return outcome;
}

StepOutcome connectedOrNot(Socket& socket) {
  return socket.connected() ? StepOutcome::done() : StepOutcome::failed();
}

} // namespace

StepOutcome ipConnect(Socket& socket, WaitPolicy& waits) {
  if (socket.connected())
    return StepOutcome::done();
  // A nonzero return is an immediate refusal code.
  int refused = socket.connect();
  if (refused != 0)
    return refusal(socket, refused);
  // PastLimit runs out one whole second later than AtLimit: with a 15-second limit, it ends when
  // the elapsed whole seconds reach 16.
  NetWait wait(NetWait::Ends::PastLimit);
  for (;;) {
    while (!socket.connected() && !wait.ranOut())
      wait.pause(waits, ServiceEvents::Yes);
    if (socket.connected())
      return StepOutcome::done();
    // A host given by name has no address to show until it is resolved.
    const std::string host =
        socket.hostAddress().empty() ? socket.hostName() : socket.hostAddress();
    if (!keepTrying(waits, "Not yet connected to host " + host + "\r(" +
                               std::to_string(socket.lastError()) + ") Keep trying?")) {
      // After "no", the result still depends on whether the connection arrived in the meantime.
      socket.cleanup();
      return connectedOrNot(socket);
    }
    // An attempt that has already failed is started again: waiting on it
    // could never succeed.
    if (socket.state() == SocketState::NotInUse) {
      refused = socket.connect();
      if (refused != 0)
        return refusal(socket, refused);
    }
    wait.restart();
  }
}

StepOutcome waitForReplyHeader(Socket& socket, std::string& text, const std::string& start,
                               WaitPolicy& waits) {
  static constexpr std::string_view kHeaderEnd = "\r\n\r\n";
  // Characters the caller already received count toward the header.
  std::string collected = start;
  const auto complete = [&] { return collected.find(kHeaderEnd) != std::string::npos; };
  // On failure the caller still gets whatever was collected.
  const auto giveUp = [&] {
    text = collected;
    return StepOutcome::failed();
  };
  NetWait wait(NetWait::Ends::AtLimit);
  for (;;) {
    bool drained = false;
    while (!wait.ranOut()) {
      const std::int32_t waiting = socket.recvNext();
      if (waiting > 0) {
        std::string received;
        // A read error ends the wait at once.
        if (socket.read(received, waiting) == -1)
          return giveUp();
        collected += received;
        if (collected.size() > kReplyLimit) {
          writeLog("Reply from " + socket.peerAddress() + " is too long", 2);
          return giveUp();
        }
        // The collected text may also hold characters after the blank line; they are kept in text.
        if (complete())
          break;
        continue;
      }
      if (connectionDrained(socket)) {
        drained = true;
        break;
      }
      wait.pause(waits, ServiceEvents::No);
    }
    if (complete()) {
      text = collected;
      return StepOutcome::done();
    }
    // Once the connection has drained, the reply fails without asking.
    if (drained || !keepTrying(waits, "Waiting for reply. Keep trying?"))
      return giveUp();
    wait.restart();
  }
}

std::string socketErrorText(int code) {
  switch (code) {
  case sockerr::wouldBlock:
    return "Socket would block on this operation";
  case sockerr::inProgress:
    return "Blocking function in progress";
  case sockerr::connectionAborted:
    return "Connection was aborted due to timeout or other failure";
  case sockerr::connectionReset:
    return "Connection was reset by remote network";
  case sockerr::notConnected:
    return "Socket is not connected";
  case sockerr::timedOut:
    return "Operation timed out before completion";
  default:
    return std::to_string(code);
  }
}

std::string readFailureText(const Socket& socket) {
  // A socket error takes precedence; otherwise the connection state chooses between a timeout and
  // an early close.
  if (socket.lastError() != 0)
    return socketErrorText(socket.lastError());
  return socket.connected() ? "The server stopped sending and the wait ran out"
                            : "The server closed the connection before all had come";
}

std::string toHexText(std::string_view text) {
  // This uses the same half-byte split as bytesToCode but with hexadecimal digits, so "\x01\xFF"
  // gives "01FF".
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  if (text.size() < 2)
    return hex;
  hex.reserve(text.size() * 2);
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    hex += kDigits[code >> 4];
    hex += kDigits[code & 15];
  }
  return hex;
}

} // namespace qz
