#pragma once

#include "platform/core/Socket.h"
#include "platform/core/WaitPolicy.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qz {

// The TCP exchanges of both programs: connecting, writing a text in pieces,
// waiting for a reply header, and framed messages (net/core/MessageFrame.h).
// Every wait follows the network wait rule (net/core/NetWait.h) and, when it
// runs out, puts "Keep trying?" to the wait policy: an interactive policy asks
// the person, an unattended one gives up. None of these shows a box or raises
// to its caller: each returns its outcome with the problems to tell.
//
// Writing frames belongs to the Publisher and reading them to the Receiver;
// the other program's call fails with "<name> accessed in error".

// What a reader may hold from one connection, in each of its two buffers: at
// least one whole frame.
inline constexpr std::size_t kReceiveBufferSize = 99999 + 10;
// The most characters a reply header (and an upload's whole reply) may have.
inline constexpr std::size_t kReplyLimit = 1024 * 1024;
// The most characters one write is offered.
inline constexpr std::int32_t kSendPieceSize = 4096;

// Sends text as one framed message (Publisher). A text longer than the length
// field can carry is refused (failed, logged).
StepOutcome ipWrite(Socket& socket, std::string_view text, WaitPolicy& waits);
// Reads one framed message into text (Receiver).
StepOutcome ipRead(Socket& socket, std::string& text, WaitPolicy& waits);
// The reading behind ipRead: when reading or checking fails, what was read of
// that frame is discarded (Receiver).
StepOutcome ipActualRead(Socket& socket, std::string& text, WaitPolicy& waits);

// Takes exactly n characters of the socket's received data into text, waiting
// for them by the wait rule without servicing events. Fails at once when the
// connection has ended and fewer than n can ever come.
StepOutcome ipReadLength(Socket& socket, std::string& text, std::int32_t n, WaitPolicy& waits);
// Receives up to n waiting characters from the socket into its receive
// buffer. Also the handler for the socket's read event.
void ipFillBuffer(Socket& socket, std::int32_t n);

// Writes the whole text unframed, in pieces of at most kSendPieceSize,
// servicing events while it waits (when the policy lets it). piece only labels
// the error message.
StepOutcome ipSend(Socket& socket, std::string_view text, std::int64_t piece, WaitPolicy& waits);
// Makes sure the socket is connected to the host and remote port set in it,
// servicing events while it waits (when the policy lets it).
StepOutcome ipConnect(Socket& socket, WaitPolicy& waits);
// Reads from the socket, appending to start, until the text holds CR LF CR LF;
// the text collected goes to text. Polls without servicing events.
StepOutcome waitForReplyHeader(Socket& socket, std::string& text, const std::string& start,
                               WaitPolicy& waits);

// The words for a socket error number, or the number itself.
std::string socketErrorText(int code);
// Why a read from the socket came short, as the learner is told it: the
// socket's error when it has one; otherwise that the other end stopped
// sending and the wait ran out, or that it closed the connection first.
std::string readFailureText(const Socket& socket);
// Every character as two upper-case hexadecimal digits; texts shorter than two
// characters give the empty text.
std::string toHexText(std::string_view text);

// Characters ipSend has written since the program started.
std::int64_t ipBytesSent();

} // namespace qz
