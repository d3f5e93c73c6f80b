// The page a browser gets from the Publisher's web port, byte for byte, and
// how the responder treats browsers that linger, crowd or send too much.
#include "ServerTesting.h"
#include "platform/net/TcpSocket.h"
#include "server/core/WebResponder.h"
#include "testsupport/core/RawLearner.h"
#include "testsupport/core/ServiceUntil.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace qz {
namespace {

using namespace test;

// The page's opening up to the list of tests. It already holds the obtain text that WebWorld
// passes to setTexts (" Ask at the desk."), so an expected page is always kHead, then the list,
// then kTail.
const std::string kHead =
    "<HTML><HEAD><TITLE>Quenza Question System</TITLE></HEAD><BODY BGCOLOR=WHITE><H2>Welcome "
    "to the <CITE>Quenza Question System</CITE></H2><P>You have just tried to connect to a "
    "test published using <CITE>Quenza Publisher</CITE>, part of the <CITE>Quenza Question "
    "System</CITE>.</P><P>Unfortunately you cannot take part in a test using a Web browser. "
    "You need a copy of <CITE>Quenza Receiver</CITE>. Ask at the desk.</P><HR><H3>Tests which "
    "would be available from this question server:</H3>";
// The page's end, holding the contact text WebWorld sets. Whole pages are compared byte for byte,
// so changing either text in setTexts means changing kHead or kTail to match.
const std::string kTail = "<HR><H3>For more information</H3><P>Call us.</P></BODY></HTML>";

// A ServerWorld with a web responder on the in-memory network.
// WebPage.LiveAndEndedTestsWithANameThatIsEscaped shows that the base class's tests hold one ended
// test and one test whose name needs escaping.
class WebWorld : public ServerWorld {
public:
  // Fixed, so that browser() and the port holder in the listen-failure test both reach the same
  // listener.
  static constexpr int kWebPort = 8080;
  // The texts and port are set here, before any connection; each test calls startListening itself,
  // and some check its result.
  WebWorld() {
    web.setTexts(" Ask at the desk.", "<P>Call us.</P>");
    web.listener().setLocalPort(kWebPort);
  }
  // Each call opens a new client from 127.0.0.9. A refused connection still returns a client, so
  // refused() can be checked on it.
  MemoryNet::Client& browser() { return net.connect("127.0.0.9", kWebPort); }
  // Declared in the derived class, so it is built after ServerWorld's tests, log, timers and net,
  // which it takes.
  WebResponder web{tests, log, timers, net.socketMaker()};
};

// Ended tests are listed as unavailable, and the characters < > & " in a name become entities.
TEST(WebPage, LiveAndEndedTestsWithANameThatIsEscaped) {
  WebWorld world;
  EXPECT_EQ(kHead +
                "<P><OL><LI>Test unavailable - shut down by administrator<LI>Fractions "
                "&lt;b&gt;&amp;&quot;</OL></P>" +
                kTail,
            webPage(world.tests, " Ask at the desk.", "<P>Call us.</P>"));
}

// With no tests, "<P>None</P>" takes the list's place between the same head and tail.
TEST(WebPage, NoTests) {
  ActiveTests none;
  EXPECT_EQ(kHead + "<P>None</P>" + kTail, webPage(none, " Ask at the desk.", "<P>Call us.</P>"));
}

// Built with default ServerSettings: port 80 and kDefaultWebObtainText. A page made from the
// default texts contains "example".
TEST(WebPage, TheDefaultTextsAreTheDeploymentsToReplace) {
  const ServerSettings defaults;
  EXPECT_EQ(kDefaultWebObtainText, defaults.webObtainText);
  EXPECT_EQ(80, defaults.webPort);
  const std::string page = webPage(ActiveTests{}, defaults.webObtainText, defaults.webContactText);
  EXPECT_NE(std::string::npos, page.find("example"));
}

// The cases trace the rule: a method token, one space, a target with no spaces, one space, then
// HTTP/1.0 or HTTP/1.1 and a line end (\r\n or a bare \n). "M-SEARCH *" passes, while "GE(T", a
// double space, a second space-separated target word, HTTP/2.0 and a missing line end all fail.
TEST(WebPage, AnHttpRequestLineIsKnown) {
  const struct {
    std::string request;
    bool http;
  } cases[] = {
      {"GET / HTTP/1.0\r\n\r\n", true},
      {"GET /index.html?a=b HTTP/1.1\r\nHost: x\r\n\r\n", true},
      {"HEAD / HTTP/1.1\n\n", true},
      {"M-SEARCH * HTTP/1.1\r\n", true},
      {"GET / HTTP/2.0\r\n\r\n", false},
      {"GET /\r\n\r\n", false},
      {"GET  HTTP/1.1\r\n", false},
      {"GET / a HTTP/1.1\r\n", false},
      {" / HTTP/1.1\r\n", false},
      {"GET / HTTP/1.1", false},
      {"GET / HTTP/1.x\r\n", false},
      {"GET / HTTP/1.11\r\n", false},
      {"GE(T / HTTP/1.1\r\n", false},
      {"GET TESTS", false},
      {"hello", false},
      {std::string("\0\0", 2), false},
  };
  // logSafeText keeps the NUL case readable in the failure message.
  for (const auto& c : cases)
    EXPECT_EQ(c.http, beginsWithHttpRequestLine(c.request)) << logSafeText(c.request);
}

// Only a request that passes the request-line check gets kWebPageHeader before the page. Every
// case ends with the server closing, serving() false and both log lines written.
TEST(WebResponder, AnyRequestGetsThePageAndTheConnectionEnds) {
  const std::string header = kWebPageHeader;
  for (const auto& [request, before] : std::vector<std::pair<std::string, std::string>>{
           {"GET / HTTP/1.0\r\n\r\n", header},
           {"GET / HTTP/1.1\r\nHost: x\r\n\r\n", header},
           {"hello", ""},
           {"GET /\r\n\r\n", ""},
           {std::string("\0\0", 2), ""}}) {
    SCOPED_TRACE(logSafeText(request));
    // A fresh world for each request, so that one connection's end cannot affect the next.
    WebWorld world;
    ASSERT_EQ(0, world.web.startListening());
    MemoryNet::Client& browser = world.browser();
    browser.send(request);
    world.settle();
    EXPECT_EQ(before + webPage(world.tests, " Ask at the desk.", "<P>Call us.</P>"),
              browser.received());
    EXPECT_TRUE(browser.closedByServer());
    EXPECT_FALSE(world.web.serving());
    EXPECT_TRUE(world.recording.has("Incoming web connection accepted"));
    EXPECT_TRUE(world.recording.has("Web client disconnected"));
  }
}

TEST(WebResponder, ALongRequestGetsTheWholePage) {
  WebWorld world;
  world.web.startListening();
  MemoryNet::Client& browser = world.browser();
  // With a window of 100, the page cannot go out at once, so the responder keeps sending while the
  // long request is still arriving.
  browser.setWindow(100);
  const std::string request = "GET / HTTP/1.1\r\n" + std::string(200000, 'h');
  // The 200016-byte request goes in 201 chunks of up to 1000 bytes, 10 ms apart.
  for (std::size_t at = 0; at < request.size(); at += 1000) {
    browser.send(request.substr(at, 1000));
    world.pass(10);
  }
  std::string page = browser.take();
  // Up to 100 more takes until the server closes, then one last take for whatever arrived along
  // with the close.
  for (int k = 0; k < 100 && !browser.closedByServer(); ++k)
    page += browser.take();
  page += browser.take();
  EXPECT_EQ(kWebPageHeader + webPage(world.tests, " Ask at the desk.", "<P>Call us.</P>"), page);
  EXPECT_TRUE(browser.closedByServer());
}

// At 4900 ms the silent browser is still held and a newcomer is refused; at 5100 ms it has been
// let go. The limit lies between these, and afterwards a new browser is served.
TEST(WebResponder, ASilentBrowserIsLetGo) {
  WebWorld world;
  world.web.startListening();
  MemoryNet::Client& silent = world.browser();
  world.pass(4900);
  EXPECT_TRUE(silent.open());
  EXPECT_TRUE(world.browser().refused());
  world.pass(200);
  EXPECT_FALSE(silent.open());
  MemoryNet::Client& next = world.browser();
  next.send("GET /\r\n\r\n");
  world.pass(10);
  EXPECT_TRUE(next.closedByServer());
  EXPECT_FALSE(next.received().empty());
}

// The responder serves one browser at a time: the second is refused and logged, the first stays
// open and the listener keeps listening.
TEST(WebResponder, ASecondBrowserIsRefusedWhileOneIsServed) {
  WebWorld world;
  world.web.startListening();
  MemoryNet::Client& first = world.browser();
  MemoryNet::Client& second = world.browser();
  EXPECT_TRUE(second.refused());
  EXPECT_TRUE(world.recording.hasPrefix("Unable to accept Web connection ("));
  EXPECT_TRUE(first.open());
  EXPECT_TRUE(world.web.listener().listening());
}

// A failed listen tags the listener with kWebDeadMark, and a later successful startListening
// clears the tag. Setting the mark by hand on a listening socket makes it reject connections and
// log them while it keeps listening.
TEST(WebResponder, AResponderThatCouldNotListenRefusesUntilItListens) {
  WebWorld world;
  // Another program holds the web port.
  auto holder = world.net.socketMaker()();
  holder->setLocalPort(WebWorld::kWebPort);
  ASSERT_EQ(0, holder->listen());
  EXPECT_EQ(sockerr::addressInUse, world.web.startListening());
  EXPECT_EQ(kWebDeadMark, world.web.listener().tag());
  // Releasing the holder frees the port for the retry.
  holder.reset();
  EXPECT_EQ(0, world.web.startListening());
  EXPECT_EQ("", world.web.listener().tag());
  world.web.listener().setTag(kWebDeadMark);
  MemoryNet::Client& browser = world.browser();
  EXPECT_TRUE(browser.refused());
  EXPECT_TRUE(world.recording.has("Incoming web connection rejected"));
  EXPECT_TRUE(world.web.listener().listening());
}

// A browser that closes before sending anything is logged, clears serving(), and lets the next
// browser in.
TEST(WebResponder, ABrowserThatLeavesFirstFreesTheResponder) {
  WebWorld world;
  world.web.startListening();
  MemoryNet::Client& leaving = world.browser();
  leaving.close();
  EXPECT_TRUE(world.recording.has("Web client has disconnected"));
  EXPECT_FALSE(world.web.serving());
  EXPECT_TRUE(world.browser().open());
}

// The responder on the system's sockets and clock, on a port the system
// chooses, with one live test.
class LoopbackWeb {
public:
  // Adds one live test. runWithEventLoop drives the timers from the event loop that serviceUntil
  // turns.
  explicit LoopbackWeb(const std::string& contactText) : contactText_(contactText) {
    tests.add(servedTest(kSecondCreated, kSecondName, "/srv/second.qis"), "/srv/second.qis");
    timers.runWithEventLoop();
    web.setTexts(" Ask at the desk.", contactText_);
  }
  // Stops listening so the system port is released when each test ends.
  ~LoopbackWeb() { web.stopListening(); }
  // Read back after startListening, since the system chose the port.
  std::uint16_t port() { return std::uint16_t(web.listener().localPort()); }
  std::string page() const { return webPage(tests, " Ask at the desk.", contactText_); }
  // Everything a raw client that sends `request` reads until the end.
  std::string rawReply(const std::string& request) {
    std::string got;
    std::atomic<bool> done{false};
    // The client runs on its own thread because the responder does its work only while this thread
    // services the event loop. It reads one byte at a time until readBytes yields nothing, and
    // done is atomic because the two threads share it.
    std::thread peer([&] {
      RawLearner raw("127.0.0.9", port(), 5000);
      raw.send(request);
      while (const auto byte = raw.readBytes(1))
        got += *byte;
      done = true;
    });
    // Gives up after 10 s, but still joins; RawLearner's 5000 limit bounds the peer's reads.
    test::serviceUntil([&] { return done.load(); }, std::chrono::seconds(10));
    peer.join();
    return got;
  }

  ActiveTests tests;
  ServerLog log;
  ServerTimers timers;
  WebResponder web{tests, log, timers, [] { return std::make_unique<TcpSocket>(); }};

private:
  std::string contactText_;
};

// Over the loopback network a browser reads the page to its end: the
// responder closes only once the page is out and the request read.
TEST(WebResponderOnLoopback, ABrowserReadsTheWholePageToItsEnd) {
  // A 200000-byte contact text makes the page far larger than one write, so the close has to wait
  // for the whole page to go out.
  LoopbackWeb world("<P>" + std::string(200000, 'c') + "</P>");
  ASSERT_EQ(0, world.web.startListening());
  // The second request carries 30000 bytes of header, so it is still being read while the page
  // goes out.
  for (const std::string& request :
       {std::string("GET / HTTP/1.0\r\n\r\n"),
        "GET / HTTP/1.1\r\nHost: x\r\n" + std::string(30000, 'h') + "\r\n\r\n"})
    EXPECT_EQ(kWebPageHeader + world.page(), world.rawReply(request));
}

// A real HTTP client, on a port an unprivileged program may listen on: it
// takes the page only with a status line. A request that is not HTTP gets
// the page's bytes alone.
TEST(WebResponderOnLoopback, AnHttpClientGetsThePageOffPort80) {
  // The é bytes are single 0xE9 bytes, served under the windows-1252 charset that the Content-Type
  // header names.
  LoopbackWeb world("<P>Call us \xE9t\xE9.</P>");
  ASSERT_EQ(0, world.web.startListening());
  const int port = world.port();
  ASSERT_GT(port, 1023);
  const std::string page = world.page();

  QNetworkAccessManager client;
  QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)));
  QNetworkReply* reply = client.get(request);
  ASSERT_TRUE(
      test::serviceUntil([reply] { return reply->isFinished(); }, std::chrono::seconds(10)));
  EXPECT_EQ(QNetworkReply::NoError, reply->error()) << reply->errorString().toStdString();
  EXPECT_EQ(200, reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
  EXPECT_EQ("text/html; charset=windows-1252",
            reply->header(QNetworkRequest::ContentTypeHeader).toString().toStdString());
  const QByteArray body = reply->readAll();
  EXPECT_EQ(page, std::string(body.constData(), std::size_t(body.size())));
  // The reply from get() belongs to the caller.
  delete reply;

  // A request that is not HTTP gets no status line, only the page's bytes.
  EXPECT_EQ(page, world.rawReply("hello"));
}

} // namespace
} // namespace qz
