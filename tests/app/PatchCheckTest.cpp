// The patch check against a small HTTP service of the test on 127.0.0.1, the
// updater and page starts through stub programs, the reply reader and the
// address rules; and the program's two options without a service.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/PatchCheckClient.h"
#include "app/PatchMenu.h"
#include "app/Setup.h"
#include "game/root/Game.h"
#include "platform/net/Socket.h"
#include "platform/sys/KeyStore.h"
#include "tests/common/TempDir.h"
#include "tests/common/BuildPaths.h"

namespace orka::ks {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Answers one request with the reply (none when silent), then waits for the client to close.
class PatchService {
 public:
  explicit PatchService(std::string reply, bool silent = false) : m_reply(std::move(reply)), m_silent(silent) {
    m_listener.create(platform::Socket::Kind::Tcp);
    m_listener.bind(platform::NetAddress::loopback(0));
    m_listener.listen(1);
    platform::NetAddress local;
    m_listener.localAddress(local);
    port = local.port;
    m_thread = std::thread([this] { serve(); });
  }
  ~PatchService() { m_thread.join(); }
  std::string request() {
    m_thread.join();
    m_thread = std::thread([] {});
    return m_request;
  }
  std::string address() const { return "127.0.0.1:" + std::to_string(port); }
  uint16_t port = 0;

 private:
  void serve() {
    if (m_listener.waitReadable(5000) != platform::NetStatus::Ok) return;
    platform::Socket client;
    if (!m_listener.accept(client)) return;
    char buffer[1024];
    while (m_request.find("\r\n\r\n") == std::string::npos && client.waitReadable(5000) == platform::NetStatus::Ok) {
      size_t got = 0;
      if (client.receive(buffer, sizeof buffer, got) != platform::NetStatus::Ok || got == 0) break;
      m_request.append(buffer, got);
    }
    if (!m_silent) client.sendAll(m_reply.data(), m_reply.size(), 5000);
    else {
      // Until the client gives up.
      while (client.waitReadable(5000) == platform::NetStatus::Ok) {
        size_t got = 0;
        if (client.receive(buffer, sizeof buffer, got) != platform::NetStatus::Ok || got == 0) break;
      }
    }
  }
  platform::Socket m_listener;
  std::string m_reply;
  bool m_silent;
  std::string m_request;
  std::thread m_thread;
};

std::string okReply(const std::string& body) {
  return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\nContent-Type: text/plain\r\n\r\n" + body;
}

class RecordingPatchMenu : public IPatchMenu {
 public:
  void patchNotAvailable() override { ++notAvailable; }
  void exit() override { ++exits; }
  int notAvailable = 0;
  int exits = 0;
};

class PatchCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(m_dir.path().empty());
    m_root = m_dir.path();
    ::setenv("XDG_CONFIG_HOME", (m_root + "/config").c_str(), 1);
    fs::create_directories(m_root + "/game");
    fs::create_directories(m_root + "/bin");
    writeStub(m_root + "/game/Quillop", m_root + "/quillop.args");
    writeStub(m_root + "/bin/xdg-open", m_root + "/xdg.args");
    const char* path = std::getenv("PATH");
    m_oldPath = path ? path : "";
    ::setenv("PATH", (m_root + "/bin:" + m_oldPath).c_str(), 1);
    UpdaterServices& services = updaterServices();
    services.programFolder = m_root + "/game/";
    services.sleep = [](int) {};
    services.exitProcess = [this](int code) { exitCodes.push_back(code); };
    m_setup.patchCheckTimeoutMs = 2000;
  }
  void TearDown() override {
    updaterServices() = {};
    ::setenv("PATH", m_oldPath.c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
  }
  static void writeStub(const std::string& file, const std::string& record) {
    std::ofstream(file) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << record << ".tmp'\nmv '" << record
                        << ".tmp' '" << record << "'\n";
    fs::permissions(file, fs::perms::owner_all);
  }
  void setEndpoint(const std::string& endpoint) {
    ASSERT_TRUE(platform::KeyStore().setValue(c_patchCheckKey, c_patchCheckEndpointName, endpoint));
  }
  // The stub's "<argc>\n<argv...>" once it has run; "" when it has not within the time.
  std::string stubArguments(const std::string& name, std::chrono::milliseconds within = 5000ms) {
    const auto end = std::chrono::steady_clock::now() + within;
    do {
      std::ifstream in(m_root + "/" + name);
      if (in) return std::string(std::istreambuf_iterator<char>(in), {});
      std::this_thread::sleep_for(20ms);
    } while (std::chrono::steady_clock::now() < end);
    return {};
  }
  std::string patchAvailable() {
    std::string value;
    platform::KeyStore().getValue("SOFTWARE\\Fraymark", "PatchAvailable", value);
    return value;
  }

  test::TempDir m_dir{"patchcheck"};
  std::string m_root, m_oldPath;
  ks::Setup m_setup;
  std::vector<int> exitCodes;
};

TEST_F(PatchCheck, ZipAddressStartsTheUpdaterBesideTheProgramAndEnds) {
  // The host decides; the port may differ from the service's.
  const std::string plain = "http://127.0.0.1/files/patch.zip";
  PatchService service(okReply("available=1\nmandatory=0\nversion=Kestal v1.46\nfileId=7\nurl=" + plain + "\n"));
  setEndpoint("http://" + service.address() + "/check");
  m_setup.checkForPatch();

  std::string encoded;
  for (char c : Game::getVersionTitle()) encoded += c == ' ' ? std::string("%20") : std::string(1, c);
  const std::string request = service.request();
  EXPECT_EQ(request.rfind("GET /check?product=10075&version=" + encoded + "&distribution=690 HTTP/1.1\r\n", 0), 0u)
      << request;
  EXPECT_NE(request.find("\r\nHost: " + service.address() + "\r\n"), std::string::npos);
  EXPECT_EQ(stubArguments("quillop.args"), "1\n" + plain + "\n");
  EXPECT_EQ(exitCodes, std::vector<int>{0});
  EXPECT_EQ(stubArguments("xdg.args", 100ms), "");
}

TEST_F(PatchCheck, WebPageGoesToXdgOpenAsOneArgument) {
  // Handed over as it is, never through a shell.
  const std::string page = "https://127.0.0.1/news/patch%20page;$(id)";
  PatchService service(okReply("available=1\nurl=" + page + "\n"));
  setEndpoint("http://" + service.address() + "/check");
  RecordingPatchMenu menu;
  m_setup.patchMenu = &menu;
  m_setup.checkForPatch();
  EXPECT_EQ(stubArguments("xdg.args"), "1\n" + page + "\n");
  EXPECT_EQ(menu.exits, 1);
  EXPECT_TRUE(exitCodes.empty());
  EXPECT_EQ(stubArguments("quillop.args", 100ms), "");
}

TEST_F(PatchCheck, AddressElsewhereOrNoPatchTellsThePatchPage) {
  const char* const bodies[] = {
      "available=1\nurl=http://other.example/patch.zip\n",
      "available=1\nurl=ftp://127.0.0.1/patch.zip\n",
      "available=1\nurl=http://user@127.0.0.1/patch.zip\n",
      "available=1\n",
      "available=0\nurl=http://127.0.0.1/patch.zip\n",
  };
  for (const char* body : bodies) {
    PatchService service(okReply(body));
    setEndpoint("http://" + service.address() + "/");
    RecordingPatchMenu menu;
    m_setup.patchMenu = &menu;
    m_setup.checkForPatch();
    EXPECT_EQ(menu.notAvailable, 1) << body;
    EXPECT_EQ(menu.exits, 0) << body;
  }
  EXPECT_EQ(stubArguments("quillop.args", 200ms), "");
  EXPECT_EQ(stubArguments("xdg.args", 1ms), "");
}

TEST_F(PatchCheck, AvailablePatchIsRecordedInTheKeyStore) {
  {
    PatchService service(okReply("available=0\n"));
    setEndpoint("http://" + service.address() + "/check");
    m_setup.checkForAvailablePatch();
  }
  EXPECT_EQ(patchAvailable(), "0");
  {
    PatchService service("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nc\r\navailable=1\n\r\n"
                         "1b\r\nurl=http://127.0.0.1/p.zip\n\r\n0\r\n\r\n");
    setEndpoint("http://" + service.address() + "/check");
    m_setup.checkForAvailablePatch();
  }
  EXPECT_EQ(patchAvailable(), "1");
  EXPECT_EQ(stubArguments("quillop.args", 1ms), "");
}

TEST_F(PatchCheck, BrokenOrMissingAnswersCallNoHandler) {
  struct Case {
    const char* name;
    std::string reply;
    bool silent;
  };
  const Case cases[] = {
      {"cut mid-line", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\navailable=1\nurl=http://127.0.0.1/p.zi", false},
      {"shorter than its length", "HTTP/1.1 200 OK\r\nContent-Length: 90\r\n\r\navailable=0\n", false},
      {"not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 12\r\n\r\navailable=0\n", false},
      {"no available line", okReply("url=http://127.0.0.1/p.zip\n"), false},
      {"silent", "", true},
  };
  for (const Case& c : cases) {
    PatchService service(c.reply, c.silent);
    setEndpoint("http://" + service.address() + "/check");
    RecordingPatchMenu menu;
    m_setup.patchMenu = &menu;
    m_setup.patchCheckTimeoutMs = 300;
    const auto start = std::chrono::steady_clock::now();
    m_setup.checkForAvailablePatch();
    m_setup.checkForPatch();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4s) << c.name;
    EXPECT_EQ(patchAvailable(), "") << c.name;
    EXPECT_EQ(menu.notAvailable + menu.exits, 0) << c.name;
  }
  EXPECT_TRUE(exitCodes.empty());
}

TEST_F(PatchCheck, NoServiceSetOrUnusableSendsNothing) {
  // A service that would answer "a patch" to anyone who asked.
  PatchService service(okReply("available=1\nurl=http://127.0.0.1/p.zip\n"));
  for (const std::string& endpoint : std::vector<std::string>{"", "https://" + service.address() + "/check", "127.0.0.1/check"}) {
    if (!endpoint.empty()) setEndpoint(endpoint);
    RecordingPatchMenu menu;
    m_setup.patchMenu = &menu;
    m_setup.checkForPatch();
    m_setup.checkForAvailablePatch();
    EXPECT_EQ(menu.notAvailable + menu.exits, 0) << endpoint;
    EXPECT_EQ(patchAvailable(), "") << endpoint;
  }
  // Let the service's wait end with a connection that says nothing.
  platform::Socket poke;
  poke.create(platform::Socket::Kind::Tcp);
  poke.connect(platform::NetAddress::loopback(service.port));
  poke.close();
  EXPECT_EQ(service.request(), "");
}

TEST(PatchReply, SizedChunkedAndClosedBodies) {
  struct Case {
    const char* name;
    std::string data;
    bool closed;
    ReplyState state;
  };
  const Case cases[] = {
      {"sized", okReply("available=1\nmandatory=1\nversion=v2\nfileId=-3\nurl=http://h/p.zip\n"), false,
       ReplyState::Complete},
      {"sized, more to come", "HTTP/1.1 200 OK\r\nContent-Length: 20\r\n\r\navailable=1\n", false,
       ReplyState::Incomplete},
      {"header still coming", "HTTP/1.1 200 OK\r\nContent-Le", false, ReplyState::Incomplete},
      {"header cut", "HTTP/1.1 200 OK\r\nContent-Le", true, ReplyState::Broken},
      {"bare line feeds", "HTTP/1.0 200 OK\nServer: x\n\navailable=0\n", true, ReplyState::Complete},
      {"close-delimited, open", "HTTP/1.0 200 OK\r\n\r\navailable=0\n", false, ReplyState::Incomplete},
      {"chunked", "HTTP/1.1 200 OK\r\ntransfer-encoding: Chunked\r\n\r\n4;x=y\r\navai\r\n8\r\nlable=0\n\r\n0\r\nT: 1\r\n\r\n",
       false, ReplyState::Complete},
      {"chunk longer than its size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\navailable=0\n\r\n0\r\n\r\n",
       false, ReplyState::Broken},
      {"chunk size too large", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nffffffff\r\n", false,
       ReplyState::Broken},
      {"sized and chunked", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n", false,
       ReplyState::Broken},
      {"two lengths", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\n", false, ReplyState::Broken},
      {"length too large", "HTTP/1.1 200 OK\r\nContent-Length: 99999999999\r\n\r\n", false, ReplyState::Broken},
      {"gzip", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\n", false, ReplyState::Broken},
      {"no status", "HELLO\r\n\r\navailable=0\n", true, ReplyState::Broken},
      {"bad flag", okReply("available=yes\n"), false, ReplyState::Broken},
      {"file id too large", okReply("available=0\nfileId=2147483648\n"), false, ReplyState::Broken},
      {"control character", okReply("available=1\nurl=http://h/\x01.zip\n"), false, ReplyState::Broken},
      {"line without '='", okReply("available=0\nhello\n"), false, ReplyState::Broken},
      {"long url", okReply("available=1\nurl=http://h/" + std::string(2100, 'a') + "\n"), false, ReplyState::Broken},
      {"unknown keys and blank lines", okReply("\nmotd=hi\r\navailable=0\r\n\r\n"), false, ReplyState::Complete},
  };
  for (const Case& c : cases) {
    PatchReply reply;
    std::string error;
    const ReplyState state = readPatchReply(c.data, c.closed, reply, error);
    EXPECT_EQ(state, c.state) << c.name << ": " << error;
    if (state == ReplyState::Broken) {
      EXPECT_FALSE(error.empty()) << c.name;
    }
  }
  PatchReply reply;
  std::string error;
  ASSERT_EQ(readPatchReply(cases[0].data, false, reply, error), ReplyState::Complete);
  EXPECT_TRUE(reply.available);
  EXPECT_TRUE(reply.mandatory);
  EXPECT_EQ(reply.version, "v2");
  EXPECT_EQ(reply.fileId, -3);
  EXPECT_EQ(reply.url, "http://h/p.zip");
}

TEST(PatchReply, AddressesAndTheHostRule) {
  HttpAddress a;
  ASSERT_TRUE(parseHttpAddress("HTTP://Patch.Example:8080/check?x=1#top", a));
  EXPECT_EQ(a.scheme, "http");
  EXPECT_EQ(a.host, "Patch.Example");
  EXPECT_EQ(a.port, 8080);
  EXPECT_EQ(a.path, "/check?x=1");
  ASSERT_TRUE(parseHttpAddress("https://patch.example", a));
  EXPECT_EQ(a.port, 443);
  EXPECT_EQ(a.path, "/");
  for (const char* bad : {"patch.example/check", "ftp://patch.example/", "file:///etc/passwd", "http://", "http://a b/",
                          "http://user@patch.example/", "http://[::1]/", "http://patch.example:0/",
                          "http://patch.example:70000/", "http://pa\\tch/", "javascript://patch.example/%0a"}) {
    EXPECT_FALSE(parseHttpAddress(bad, a)) << bad;
  }
  HttpAddress endpoint;
  ASSERT_TRUE(parseHttpAddress("http://patch.example:8080/check", endpoint));
  EXPECT_TRUE(isAllowedDownload("https://PATCH.example/p.zip", endpoint));
  EXPECT_TRUE(isAllowedDownload("http://patch.example:9/news", endpoint));
  EXPECT_FALSE(isAllowedDownload("http://patch.example.evil/p.zip", endpoint));
  EXPECT_FALSE(isAllowedDownload("http://evil/patch.example/p.zip", endpoint));
  EXPECT_FALSE(isAllowedDownload("", endpoint));
}

TEST(PatchCheckOptions, EndTheProgramWithoutASocketWhenNoServiceIsSet) {
  if (std::system("command -v strace >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
  test::TempDir temp("patchrun");
  const std::string folder = temp.path().string();
  ASSERT_FALSE(folder.empty());
  // The leak checker cannot run under a tracer.
  for (const char* option : {"checkForPatch", "checkForAvailablePatch"}) {
    const std::string trace = folder + "/" + option + ".trace";
    const std::string command = "cd '" + folder + "' && XDG_CONFIG_HOME='" + folder +
                                "/config' ASAN_OPTIONS=detect_leaks=0 strace -f -qq -e trace=socket -o '" + trace + "' '" + ORKA_KESTAL_PATH + "' +" +
                                option + " 1 >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << option;
    EXPECT_EQ(WEXITSTATUS(status), 0) << option;
    std::ifstream in(trace);
    const std::string calls(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(calls.find("socket("), std::string::npos) << option << ":\n" << calls;
  }
}

}  // namespace
}  // namespace orka::ks
