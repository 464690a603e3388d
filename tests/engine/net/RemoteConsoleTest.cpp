#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "engine/core/Debug.h"
#include "engine/io/OldConsole.h"
#include "engine/net/RemoteConsoleServer.h"
#include "engine/net/RemoteConsoleServices.h"
#include "platform/net/Socket.h"

namespace orka::tes2::net {
namespace {

using platform::NetStatus;
using platform::Socket;

// Answers "ok" to every request.
class OkService : public RemoteConsoleService {
 public:
  OkService() : RemoteConsoleService("Ok") {}
  bool receive(const std::vector<std::string>&) override { return true; }
  bool request(const std::vector<std::string>&, std::vector<std::string>& out) override {
    out.push_back("ok");
    return true;
  }
  bool collect(std::vector<std::string>&) override { return true; }
  bool update() override { return true; }
};

// The error log's lines while a test runs.
std::vector<std::string> g_errors;
void collectError(int, const std::string&, const std::string&, int, const std::string&, const std::string& message,
                  const std::string&) {
  g_errors.push_back(message);
}
struct ErrorCapture {
  ErrorCapture() {
    g_errors.clear();
    setDebugHandler(DTError, collectError);
  }
  ~ErrorCapture() { setDebugHandler(DTError, nullptr); }
  // The lines that begin with the prefix.
  std::vector<std::string> starting(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& line : g_errors)
      if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
  }
};

// The plain log's lines while a test runs.
std::vector<std::string> g_logLines;
void collectLogLine(int, const std::string&, const std::string&, int, const std::string&, const std::string& message,
                    const std::string&) {
  g_logLines.push_back(message);
}
struct LogCapture {
  LogCapture() {
    g_logLines.clear();
    setDebugHandler(DTLog, collectLogLine);
  }
  ~LogCapture() { setDebugHandler(DTLog, nullptr); }
};

std::vector<uint8_t> u32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

class RemoteConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.addService(&ok);
    server.addService(&message);
    server.addService(&info);
    server.addService(&run);
    ASSERT_TRUE(server.step());
    ASSERT_NE(server.boundPort(), 0);
  }
  // Steps the server until the client has n bytes to read (two seconds at most).
  std::vector<uint8_t> read(Socket& client, size_t n) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (client.bytesAvailable() < n && std::chrono::steady_clock::now() < deadline) {
      server.step();
      client.waitReadable(2);
    }
    std::vector<uint8_t> out(n);
    if (client.bytesAvailable() < n || client.receiveAll(out.data(), n, 100) != NetStatus::Ok) out.clear();
    return out;
  }
  // Whether the server closed the client within two seconds.
  bool closedByServer(Socket& client) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < deadline) {
      server.step();
      if (client.waitReadable(2) == NetStatus::Ok) {
        uint8_t b;
        size_t got = 0;
        NetStatus s = client.receive(&b, 1, got);
        if (s == NetStatus::Closed || s == NetStatus::Reset || (s == NetStatus::Ok && got == 0)) return true;
      }
    }
    return false;
  }
  void send(Socket& client, const std::vector<uint8_t>& bytes) {
    ASSERT_EQ(client.sendAll(bytes.data(), bytes.size(), 1000), NetStatus::Ok);
  }
  // Connects and reads the challenge.
  // `from`: another loopback address to connect from (0: the system's choice).
  bool open(Socket& client, uint8_t challenge[10], uint32_t from = 0) {
    if (!client.create(Socket::Kind::Tcp) || (from && !client.bind({from, 0})) ||
        !client.connect(platform::NetAddress::loopback(server.boundPort())))
      return false;
    std::vector<uint8_t> c = read(client, 10);
    if (c.size() != 10) return false;
    std::memcpy(challenge, c.data(), 10);
    return true;
  }
  std::vector<uint8_t> credential(const std::string& text, const uint8_t challenge[10]) {
    std::vector<uint8_t> out = u32(uint32_t(text.size()));
    for (size_t i = 0; i < text.size(); ++i) out.push_back(uint8_t(text[i]) ^ challenge[i % 10]);
    return out;
  }
  // Logs in and returns the server's answer byte (-1 when none came).
  int login(Socket& client, const std::string& name, const std::string& password, uint32_t from = 0) {
    uint8_t challenge[10];
    if (!open(client, challenge, from)) return -1;
    std::vector<uint8_t> bytes = credential(name, challenge);
    std::vector<uint8_t> p = credential(password, challenge);
    bytes.insert(bytes.end(), p.begin(), p.end());
    send(client, bytes);
    std::vector<uint8_t> answer = read(client, 1);
    return answer.empty() ? -1 : answer[0];
  }
  std::vector<uint8_t> requestBytes(const std::vector<std::string>& strings) {
    std::vector<uint8_t> out = u32(uint32_t(strings.size()));
    for (const std::string& s : strings) {
      std::vector<uint8_t> n = u32(uint32_t(s.size()));
      out.insert(out.end(), n.begin(), n.end());
      out.insert(out.end(), s.begin(), s.end());
    }
    return out;
  }
  // Reads one answer into its lines.
  std::vector<std::string> answer(Socket& client) {
    std::vector<std::string> lines;
    std::vector<uint8_t> count = read(client, 4);
    if (count.empty()) return {"<none>"};
    for (uint32_t i = 0; i < count[0]; ++i) {
      std::vector<uint8_t> length = read(client, 4);
      if (length.empty()) return {"<cut>"};
      std::vector<uint8_t> text = read(client, length[0] | length[1] << 8);
      if (text.empty() || text.back() != 0) return {"<bad>"};
      lines.emplace_back(text.begin(), text.end() - 1);
    }
    return lines;
  }

  io::OldConsole console;
  OkService ok;
  ConsoleMessageService message{&console};
  ConsoleInfoService info{&console};
  ConsoleRunService run{&console};
  RemoteConsoleServer server{"127.0.0.1", 0, "admin", "secret"};
};

TEST_F(RemoteConsoleTest, LoginRequestsAndAnswers) {
  Socket client;
  ASSERT_EQ(login(client, "admin", "secret"), 1);
  send(client, requestBytes({"Ok 0"}));
  EXPECT_EQ(read(client, 11), (std::vector<uint8_t>{1, 0, 0, 0, 3, 0, 0, 0, 'o', 'k', 0}));

  io::OldConsole reference;
  std::vector<std::string> outputs;
  reference.executeLines({"nosuch.command 1"}, outputs, false, false, false);
  std::vector<std::string> expected;
  for (const std::string& o : outputs)
    for (size_t s = 0; s < o.size();) {
      size_t e = o.find('\n', s);
      if (e == std::string::npos) e = o.size();
      expected.push_back(o.substr(s, e - s));
      s = e + 1;
    }
  ASSERT_FALSE(expected.empty()) << outputs.size();
  send(client, requestBytes({"ConsoleMessage 0", "nosuch.command 1"}));
  EXPECT_EQ(answer(client), expected);
  // Split across reads: the count arrives in two parts.
  std::vector<uint8_t> request = requestBytes({"Ok 0"});
  send(client, {request.begin(), request.begin() + 2});
  server.step();
  send(client, {request.begin() + 2, request.end()});
  EXPECT_EQ(answer(client), (std::vector<std::string>{"ok"}));
  // Flag 1 runs the line and answers nothing: the next answer is the "ok".
  send(client, requestBytes({"ConsoleMessage 1", "nosuch.command 1"}));
  send(client, requestBytes({"Ok 0"}));
  EXPECT_EQ(answer(client), (std::vector<std::string>{"ok"}));
  // A key for the console's input line comes back in the edit line.
  send(client, requestBytes({"ConsoleRun 0", "q"}));
  std::vector<std::string> run = answer(client);
  ASSERT_FALSE(run.empty());
  EXPECT_EQ(run.front(), "q");
  EXPECT_EQ(server.connectionCount(), 1u);
  client.close();
  for (int i = 0; i < 100 && server.connectionCount(); ++i) server.step();
  EXPECT_EQ(server.connectionCount(), 0u) << "a peer close ends the connection";
}

TEST_F(RemoteConsoleTest, FailedLoginsAnswerZeroAndClose) {
  struct Case {
    const char* name;
    std::string user, password;
  };
  const Case cases[] = {
      {"40-character name", "admin" + std::string(35, 'x'), "secret"},
      {"wrong password", "admin", "wrong"},
  };
  for (const Case& c : cases) {
    Socket client;
    EXPECT_EQ(login(client, c.user, c.password), 0) << c.name;
    EXPECT_TRUE(closedByServer(client)) << c.name;
  }
}

TEST_F(RemoteConsoleTest, AddressIsRefusedAfterFiveFailedLogins) {
  for (int i = 0; i < RemoteConsoleServer::c_maxFailedLogins; ++i) {
    Socket client;
    ASSERT_EQ(login(client, "admin", "guess"), 0);
  }
  Socket client;
  ASSERT_TRUE(client.create(Socket::Kind::Tcp));
  ASSERT_TRUE(client.connect(platform::NetAddress::loopback(server.boundPort())));
  EXPECT_TRUE(closedByServer(client)) << "no challenge for a locked-out address";
  EXPECT_EQ(server.connectionCount(), 0u);
}

TEST_F(RemoteConsoleTest, PendingLoginsAreCappedAndTimedOut) {
  server.setLoginLimits(2, 0.5);
  // Three strangers connect and say nothing.
  Socket idle[3];
  uint8_t challenge[10];
  ASSERT_TRUE(open(idle[0], challenge));
  ASSERT_TRUE(open(idle[1], challenge));
  ASSERT_TRUE(idle[2].create(Socket::Kind::Tcp));
  ASSERT_TRUE(idle[2].connect(platform::NetAddress::loopback(server.boundPort())));
  EXPECT_TRUE(closedByServer(idle[2])) << "a third login at once is refused";
  EXPECT_EQ(server.connectionCount(), 2u);

  // An operator who logged in does not count against the cap and stays when idle.
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  server.step();
  EXPECT_EQ(server.connectionCount(), 0u) << "idle logins time out";
  EXPECT_TRUE(closedByServer(idle[0]));
  Socket operatorClient;
  ASSERT_EQ(login(operatorClient, "admin", "secret"), 1);
  Socket more[2];
  ASSERT_TRUE(open(more[0], challenge));
  ASSERT_TRUE(open(more[1], challenge));
  EXPECT_EQ(server.connectionCount(), 3u);
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  server.step();
  EXPECT_EQ(server.connectionCount(), 1u) << "the logged-in operator stays";
  send(operatorClient, requestBytes({"Ok 0"}));
  EXPECT_EQ(answer(operatorClient), std::vector<std::string>{"ok"});
}

// One address may have two logins under way at once, so its idle
// connections cannot keep an operator at another address out.
TEST_F(RemoteConsoleTest, PendingLoginsAreCappedPerAddress) {
  uint8_t challenge[10];
  Socket idle[3];
  ASSERT_TRUE(open(idle[0], challenge));
  ASSERT_TRUE(open(idle[1], challenge));
  ASSERT_TRUE(idle[2].create(Socket::Kind::Tcp));
  ASSERT_TRUE(idle[2].connect(platform::NetAddress::loopback(server.boundPort())));
  EXPECT_TRUE(closedByServer(idle[2])) << "a third login from the address is refused";
  Socket elsewhere;
  EXPECT_EQ(login(elsewhere, "admin", "secret", 0x7f000002u), 1) << "another address still logs in";
}

// Idle logins of other addresses fill the table: the next connection makes
// room by closing the oldest, so the operator gets in; the room-making is
// logged with the address it closed.
TEST_F(RemoteConsoleTest, AFullLoginTableClosesItsOldestForANewOne) {
  LogCapture log;
  uint8_t challenge[10];
  Socket idle[4];
  const uint32_t from[] = {0x7f000003u, 0x7f000003u, 0x7f000004u, 0x7f000004u};
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(open(idle[i], challenge, from[i])) << i;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(server.connectionCount(), 4u);
  Socket operatorClient;
  EXPECT_EQ(login(operatorClient, "admin", "secret", 0x7f000002u), 1);
  EXPECT_TRUE(closedByServer(idle[0])) << "the oldest idle login";
  int said = 0;
  for (const std::string& line : g_logLines)
    said += line == "Remote console: the oldest pending login, from 127.0.0.3, closed for a new one";
  EXPECT_EQ(said, 1);
}

// A session's command lines are limited: a tool sending as fast as it can
// leaves 20 lines in 10 s, the operator's own pace every one.
TEST_F(RemoteConsoleTest, ASessionsCommandLinesAreLimited) {
  LogCapture log;
  Socket client;
  ASSERT_EQ(login(client, "admin", "secret"), 1);
  for (int i = 0; i < 50; ++i) {
    send(client, requestBytes({"ConsoleMessage 0", "console.showStats 1"}));
    answer(client);
  }
  int audit = 0;
  for (const std::string& line : g_logLines) audit += line.rfind("Remote console command from ", 0) == 0;
  EXPECT_EQ(audit, int(RemoteConsoleConnection::c_commandLinesPerWindow));
}

const char* const c_pythonClient = R"(
import socket, struct, sys
s = socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=5)
def take(n):
    b = b""
    while len(b) < n:
        part = s.recv(n - len(b))
        if not part: raise SystemExit("closed")
        b += part
    return b
c = take(10)
def cred(t):
    return struct.pack("<I", len(t)) + bytes(x ^ c[i % 10] for i, x in enumerate(t))
s.sendall(cred(b"admin") + cred(b"secret"))
print("login", take(1)[0])
def req(strings):
    s.sendall(struct.pack("<I", len(strings)) + b"".join(struct.pack("<I", len(x)) + x for x in strings))
req([b"ConsoleMessage 0", b"nosuch.command 1"])
for _ in range(struct.unpack("<I", take(4))[0]):
    print("line", take(struct.unpack("<I", take(4))[0])[:-1].decode())
req([b"Ok 0"])
print("ok", take(11).hex())
)";

TEST_F(RemoteConsoleTest, PythonOperatorLogsInAndRunsALine) {
  if (!test::haveProgram("python3")) GTEST_SKIP() << "python3 is not installed";
  io::OldConsole reference;
  std::vector<std::string> outputs;
  reference.executeLines({"nosuch.command 1"}, outputs, false, false, false);
  std::string expected = "login 1\n";
  for (const std::string& o : outputs)
    for (size_t s = 0; s < o.size();) {
      size_t e = o.find('\n', s);
      if (e == std::string::npos) e = o.size();
      expected += "line " + o.substr(s, e - s) + "\n";
      s = e + 1;
    }
  expected += "ok 01000000030000006f6b00\n";
  std::atomic<bool> stop{false};
  std::thread stepper([&] {
    while (!stop) {
      server.step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  test::ChildProcess python;
  ASSERT_TRUE(python.start({"python3", "-c", c_pythonClient, std::to_string(server.boundPort())}));
  python.writeAndClose("");
  // A loaded machine can take seconds just to start the interpreter.
  const std::string output = python.readOutput(60);
  EXPECT_EQ(python.finish(10), 0);
  stop = true;
  stepper.join();
  EXPECT_EQ(output, expected);
}

TEST_F(RemoteConsoleTest, NameByteEqualToItsChallengeByteStillLogsIn) {
  // Retried until a challenge byte equals the name's first byte; the
  // scrambled byte is then zero.
  for (int attempt = 0; attempt < 2000; ++attempt) {
    Socket client;
    uint8_t challenge[10];
    ASSERT_TRUE(open(client, challenge));
    if (challenge[0] != 'a') {
      client.close();
      server.step();
      continue;
    }
    std::vector<uint8_t> bytes = credential("admin", challenge);
    EXPECT_EQ(bytes[4], 0);
    std::vector<uint8_t> p = credential("secret", challenge);
    bytes.insert(bytes.end(), p.begin(), p.end());
    send(client, bytes);
    EXPECT_EQ(read(client, 1), std::vector<uint8_t>{1});
    return;
  }
  GTEST_SKIP() << "no challenge began with the name's first byte";
}

TEST_F(RemoteConsoleTest, HugeLengthClosesAndInfoReachesIdleOperators) {
  Socket a, b, c;
  ASSERT_EQ(login(a, "admin", "secret"), 1);
  ASSERT_EQ(login(b, "admin", "secret"), 1);
  info.enabled = true;
  EXPECT_TRUE(info.isActive());
  info.queue.push_back("Msg : p : hi");
  EXPECT_EQ(answer(a), (std::vector<std::string>{"Msg : p : hi"}));
  EXPECT_EQ(answer(b), (std::vector<std::string>{"Msg : p : hi"}));
  EXPECT_TRUE(info.queue.empty());
  server.step();
  EXPECT_EQ(a.bytesAvailable(), 0u) << "sent once";

  ASSERT_EQ(login(c, "admin", "secret"), 1);
  std::vector<uint8_t> huge = u32(1);
  std::vector<uint8_t> length = u32(0x80000000u);
  huge.insert(huge.end(), length.begin(), length.end());
  send(c, huge);
  EXPECT_TRUE(closedByServer(c));
}

// The log service answers with the lines queued since the last request, once;
// it keeps only the newest lines while nobody asks.
TEST_F(RemoteConsoleTest, TheLogServiceAnswersItsQueuedLinesOnce) {
  LogService log;
  server.addService(&log);
  Socket client;
  ASSERT_EQ(login(client, "admin", "secret"), 1);
  log.add("Server game on kestal/levels/Harbour/");
  log.add("Player joined");
  send(client, requestBytes({"LogService 0"}));
  EXPECT_EQ(answer(client), (std::vector<std::string>{"Server game on kestal/levels/Harbour/", "Player joined"}));
  // Emptied: the next request collects nothing, so the "ok" is the next answer.
  send(client, requestBytes({"LogService 0"}));
  send(client, requestBytes({"Ok 0"}));
  EXPECT_EQ(answer(client), (std::vector<std::string>{"ok"}));

  for (size_t i = 0; i < LogService::c_maxLines + 2; ++i) log.add("line " + std::to_string(i));
  std::vector<std::string> kept;
  log.request({}, kept);
  ASSERT_EQ(kept.size(), LogService::c_maxLines);
  EXPECT_EQ(kept.front(), "line 2");
  EXPECT_EQ(kept.back(), "line " + std::to_string(LogService::c_maxLines + 1));
}

// An operator who resets his connection right after a request: the answer
// cannot be written, which is told with the socket's error number, and the
// connection goes.
// Every command an operator runs, as lines or typed into the input line, is
// logged with the operator's address and its name, never its arguments.
TEST_F(RemoteConsoleTest, EachCommandRunIsLoggedByNameWithTheOperatorsAddress) {
  LogCapture log;
  Socket client;
  ASSERT_EQ(login(client, "admin", "secret"), 1);
  send(client, requestBytes({"ConsoleMessage 0", "game.setPassword secret1", "\tadmin.kick one\n  rem the key\n"}));
  answer(client);
  send(client, requestBytes({"ConsoleMessage 1", "console.showStats 1"}));
  for (const char* key : {"g", "o", " ", "x", "\r"}) {
    send(client, requestBytes({"ConsoleRun 0", key}));
    answer(client);
  }
  send(client, requestBytes({"Ok 0"}));  // a service that runs no command
  answer(client);
  std::vector<std::string> audit;
  for (const std::string& line : g_logLines) {
    EXPECT_EQ(line.find("secret1"), std::string::npos) << line;
    EXPECT_EQ(line.find("the key"), std::string::npos) << line;
    if (line.rfind("Remote console command from ", 0) == 0) audit.push_back(line);
  }
  const std::string from = "Remote console command from 127.0.0.1: ";
  EXPECT_EQ(audit, (std::vector<std::string>{from + "game.setPassword", from + "admin.kick", from + "rem",
                                             from + "console.showStats", from + "go"}));
}

TEST_F(RemoteConsoleTest, AnAnswerThatCannotBeWrittenIsLoggedWithTheErrorNumber) {
  ErrorCapture errors;
  Socket client;
  ASSERT_EQ(login(client, "admin", "secret"), 1);
  const linger reset{1, 0};
  ASSERT_EQ(::setsockopt(client.descriptor(), SOL_SOCKET, SO_LINGER, &reset, sizeof reset), 0);
  send(client, requestBytes({"Ok 0"}));
  client.close();
  for (int i = 0; i < 100 && server.connectionCount(); ++i) {
    server.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(server.connectionCount(), 0u);
  const std::vector<std::string> failed = errors.starting("Failed writing on stream socket ");
  ASSERT_EQ(failed.size(), 1u) << ::testing::PrintToString(g_errors);
  const int error = std::stoi(failed[0].substr(std::strlen("Failed writing on stream socket ")));
  EXPECT_TRUE(error == ECONNRESET || error == EPIPE) << failed[0];
}

// Out of descriptors, a waiting operator cannot be accepted: the failure is
// told with its error number once, not every step, and the operator is
// accepted when descriptors are free again.
TEST_F(RemoteConsoleTest, AFailedAcceptIsLoggedOnceWithTheErrorNumber) {
  ErrorCapture errors;
  Socket client;
  ASSERT_TRUE(client.create(Socket::Kind::Tcp));
  ASSERT_TRUE(client.connect(platform::NetAddress::loopback(server.boundPort())));
  ASSERT_EQ(client.waitWritable(2000), NetStatus::Ok);
  // The lowest free descriptor becomes the limit: the next accept has none.
  const int lowestFree = ::dup(0);
  ASSERT_GE(lowestFree, 0);
  ::close(lowestFree);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit tight = saved;
  tight.rlim_cur = rlim_t(lowestFree);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
  for (int i = 0; i < 5; ++i) server.step();
  const size_t whileTight = server.connectionCount();
  ::setrlimit(RLIMIT_NOFILE, &saved);
  EXPECT_EQ(whileTight, 0u);
  EXPECT_EQ(errors.starting("Accept on socket failed "),
            (std::vector<std::string>{"Accept on socket failed " + std::to_string(EMFILE)}))
      << ::testing::PrintToString(g_errors);
  std::vector<uint8_t> challenge = read(client, 10);
  EXPECT_EQ(challenge.size(), 10u);
  EXPECT_EQ(server.connectionCount(), 1u);
}


// The frame's sleep on the listener: a sleep that saw nobody come leaves the
// next step without an accept (the listener is not asked every frame), a
// connection during a sleep ends it early and the step after takes it, and a
// step without a sleep before it asks as it always did.
TEST_F(RemoteConsoleTest, TheFramesSleepOnTheListenerWakesForAConnectionAndSparesTheIdleSteps) {
  using Clock = std::chrono::steady_clock;
  auto start = Clock::now();
  server.sleepUntilConnection(30);
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(30)) << "nobody came: the whole sleep";
  Socket late;
  ASSERT_TRUE(late.create(Socket::Kind::Tcp));
  ASSERT_TRUE(late.connect(platform::NetAddress::loopback(server.boundPort())));
  ASSERT_EQ(late.waitWritable(2000), NetStatus::Ok);
  server.step();
  EXPECT_EQ(server.connectionCount(), 0u) << "the step after an idle sleep does not ask the listener";
  server.step();
  EXPECT_EQ(server.connectionCount(), 1u) << "a step without a sleep asks";

  Socket client;
  std::thread connecting([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (client.create(Socket::Kind::Tcp)) client.connect(platform::NetAddress::loopback(server.boundPort()));
  });
  start = Clock::now();
  server.sleepUntilConnection(10000);
  const auto slept = Clock::now() - start;
  connecting.join();
  EXPECT_LT(slept, std::chrono::seconds(5)) << "the connection ends the sleep";
  server.step();
  EXPECT_EQ(server.connectionCount(), 2u) << "and the next step takes it";
  EXPECT_EQ(read(client, 10).size(), 10u) << "its challenge";
}

}  // namespace
}  // namespace orka::tes2::net
