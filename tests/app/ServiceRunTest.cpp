// The dedicated server as a service manager runs it: installed with
// `cmake --install` into a prefix under DESTDIR, the tree made read-only, and
// started from there as an unprivileged user with a documents folder of its
// own; a second instance of other settings beside it. And the installed units
// as the service manager's own checker reads them.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <net/if.h>
#include <pwd.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/ExitStatus.h"
#include "platform/sys/ProcessInfo.h"
#include "tests/app/DedicatedServerProcess.h"
#include "tests/app/RunDrive.h"
#include "tests/app/WireClient.h"
#include "tests/common/BuildPaths.h"
#include "tests/common/ChildOfTest.h"
#include "tests/common/TempDir.h"

namespace orka::ks {
namespace {

namespace test = orka::test;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs the program with the extra environment, its output in the file;
// answers its wait status (-1 when it did not start).
int runCommand(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
               const std::string& output) {
  const pid_t testPid = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    test::endWithTheTest(testPid);
    for (const std::string& entry : environment) ::putenv(const_cast<char*>(entry.c_str()));
    const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0) ::_exit(126);
    ::dup2(out, 1);
    ::dup2(out, 2);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  int status = 0;
  return ::waitpid(pid, &status, 0) == pid ? status : -1;
}

// Every file and folder below the path loses (or gets back) its write bits.
void setWritable(const fs::path& root, bool writable) {
  const auto bits = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  const auto how = writable ? fs::perm_options::add : fs::perm_options::remove;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error))
    if (!it->is_symlink()) fs::permissions(it->path(), writable ? fs::perms::owner_write : bits, how, error);
  fs::permissions(root, writable ? fs::perms::owner_write : bits, how, error);
}

// Writes the text into a file of /proc; false when it cannot.
bool writeProcFile(const std::string& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY);
  if (fd < 0) return false;
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  return ::close(fd) == 0 && written;
}

// Moves the test process into a network of its own with only a loopback (the
// servers' query ports are fixed). Root stays root, to start the servers as
// another user; anyone else gets a user namespace that maps only himself, in
// which the servers he starts have no privileges. What went wrong, empty when
// it worked.
std::string enterPrivateNetwork() {
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  if (uid == 0) {
    if (::unshare(CLONE_NEWNET) != 0) return std::string("unshare: ") + std::strerror(errno);
  } else {
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) return std::string("unshare: ") + std::strerror(errno);
    if (!writeProcFile("/proc/self/setgroups", "deny") ||
        !writeProcFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1\n") ||
        !writeProcFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1\n"))
      return "the user namespace's maps cannot be written";
  }
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  ifreq loopback{};
  std::strncpy(loopback.ifr_name, "lo", IFNAMSIZ - 1);
  bool up = fd >= 0 && ::ioctl(fd, SIOCGIFFLAGS, &loopback) == 0;
  loopback.ifr_flags = static_cast<short>(loopback.ifr_flags | IFF_UP);
  up = up && ::ioctl(fd, SIOCSIFFLAGS, &loopback) == 0;
  if (fd >= 0) ::close(fd);
  return up ? std::string() : "the loopback does not come up";
}

// The user a server runs as: "nobody" when the test runs as root, else the test's own.
struct ServiceUser {
  ServiceUser() {
    if (::geteuid() != 0) {
      uid = ::geteuid();
      gid = ::getegid();
      return;
    }
    if (const passwd* entry = ::getpwnam("nobody")) {
      uid = entry->pw_uid;
      gid = entry->pw_gid;
      dropsPrivileges = true;
    }
  }
  bool known() const { return uid != static_cast<uid_t>(-1); }
  uid_t uid = static_cast<uid_t>(-1);
  gid_t gid = static_cast<gid_t>(-1);
  bool dropsPrivileges = false;
};

// The installed program started as the service's user, from the home folder,
// with its documents folder there; answers its pid.
pid_t startInstalledServer(const std::string& program, const ServiceUser& user, const std::string& home,
                           const std::string& output) {
  const pid_t testPid = ::getpid();
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int in = ::open("/dev/null", O_RDONLY);
  if (out < 0 || in < 0) ::_exit(126);
  ::dup2(in, 0);
  ::dup2(out, 1);
  ::dup2(out, 2);
  if (user.dropsPrivileges &&
      (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0))
    ::_exit(126);
  // After the change of user, which clears the setting.
  test::endWithTheTest(testPid);
  if (::chdir(home.c_str()) != 0) ::_exit(126);
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_DOCUMENTS_DIR", (home + "/Documents").c_str(), 1);
  ::unsetenv("XDG_CONFIG_HOME");
  ::unsetenv("DISPLAY");
  ::unsetenv("KESTAL_CONTENT_FOLDER");
  ::execl(program.c_str(), program.c_str(), "+game", "Kestal", "+dedicated", "1", static_cast<char*>(nullptr));
  ::_exit(127);
}

// A folder below the test's, the service user's own.
void makeUserFolder(const std::string& path, const ServiceUser& user) {
  fs::create_directories(path);
  ASSERT_EQ(::chown(path.c_str(), user.uid, user.gid), 0) << path;
  ::chmod(path.c_str(), 0700);
}

class InstalledServer : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string network = enterPrivateNetwork();
    if (!network.empty()) GTEST_SKIP() << "no network of the test's own for the servers' fixed query ports: " << network;
    user = ServiceUser();
    ASSERT_TRUE(root.ok());
    ASSERT_TRUE(user.known()) << "no user \"nobody\" to run the server as";
    // The service user reaches the installed tree and its home through it.
    ::chmod(root.str().c_str(), 0755);
    const int status = runCommand({test::buildPath("ORKA_CMAKE_COMMAND"), "--install", ORKA_BUILD_DIR, "--prefix", "/usr"},
                                  {"DESTDIR=" + root.at("dest")}, root.at("install.txt"));
    ASSERT_TRUE(test::exitedWith(status, 0)) << test::readWholeFile(root.at("install.txt"));
    game = root.at("dest/usr/lib/kestal");
    ASSERT_TRUE(fs::exists(game + "/Kestal")) << test::readWholeFile(root.at("install.txt"));
    setWritable(root.at("dest"), false);
  }
  void TearDown() override { setWritable(root.at("dest"), true); }

  // An instance's home with its own server settings (the installed ones with
  // its name and port) in its documents folder, where the program reads them first.
  void prepareInstance(const std::string& name, const std::string& serverName, int port) {
    const std::string home = root.at(name);
    makeUserFolder(home, user);
    const std::string settings = "Documents/Fraymark/mods/Kestal/Settings/ServerSettings.con";
    const std::string installed = test::readWholeFile(game + "/mods/Kestal/Settings/ServerSettings.con");
    ASSERT_FALSE(installed.empty());
    fs::path file = fs::path(home) / settings;
    fs::create_directories(file.parent_path());
    std::ofstream(file) << installed << "game.serverName \"" << serverName << "\"\ngame.serverIP \"127.0.0.1\"\n"
                        << "game.serverPort " << port << "\n";
    for (const auto& entry : fs::recursive_directory_iterator(home))
      ASSERT_EQ(::lchown(entry.path().c_str(), user.uid, user.gid), 0) << entry.path();
  }
  std::string documents(const std::string& name, const std::string& path) const {
    return root.at(name + "/Documents/Fraymark/" + path);
  }
  std::string logOf(const std::string& name) const {
    std::string host;
    platform::computerName(host);
    return documents(name, "mods/Kestal/Logs/KsLog_" + host + ".log");
  }

  test::TempDir root{"run-service"};
  ServiceUser user;
  std::string game;
};

// Two instances, each with its own settings, log and pid file in its own
// documents folder: each serves the sample level on its own port under its own
// name, takes a client, writes as the service's user only below its documents
// folder, and ends with 0 on SIGTERM, taking its pid file with it.
TEST_F(InstalledServer, TwoInstancesServeFromAReadOnlyTreeAndWriteOnlyToTheirDocumentsFolders) {
  const int firstPort = freeGamePort();
  ASSERT_NE(firstPort, 0);
  int secondPort = firstPort + 2;
  while (udpPortListed(secondPort) || udpPortListed(secondPort + 1)) ++secondPort;
  prepareInstance("first", "First_Instance", firstPort);
  prepareInstance("second", "Second_Instance", secondPort);
  if (HasFatalFailure()) return;

  test::ServerProcess first;
  test::ServerProcess second;
  first.pid = startInstalledServer(game + "/Kestal", user, root.at("first"), root.at("first.txt"));
  ASSERT_GT(first.pid, 0);
  ASSERT_TRUE(test::waitForText(root.at("first.txt"), "Server game on kestal/levels/Harbour/, port " +
                                                           std::to_string(firstPort), 180s))
      << test::readWholeFile(root.at("first.txt"));
  second.pid = startInstalledServer(game + "/Kestal", user, root.at("second"), root.at("second.txt"));
  ASSERT_GT(second.pid, 0);
  ASSERT_TRUE(test::waitForText(root.at("second.txt"), "Server game on kestal/levels/Harbour/, port " +
                                                            std::to_string(secondPort), 180s))
      << test::readWholeFile(root.at("second.txt"));

  struct Instance {
    std::string name;
    int port;
    std::string serverName;
    pid_t pid;
  };
  for (const Instance& instance : {Instance{"first", firstPort, "First Instance", first.pid},
                                   Instance{"second", secondPort, "Second Instance", second.pid}}) {
    SCOPED_TRACE(instance.name);
    test::WireClient client(static_cast<uint16_t>(instance.port));
    EXPECT_EQ(client.serverName(), instance.serverName);
    EXPECT_EQ(client.connect(1450), 0) << test::readWholeFile(root.at(instance.name + ".txt"));
    client.disconnect();
    const std::string pidFile = documents(instance.name, "Kestal.pid");
    EXPECT_EQ(test::readWholeFile(pidFile).rfind(std::to_string(instance.pid) + "\n", 0), 0u) << pidFile;
    const std::string log = logOf(instance.name);
    EXPECT_EQ(test::countOf(test::readWholeFile(log), "==== Log opened by process " + std::to_string(instance.pid)),
              1)
        << log;
    // The map list the server writes back at its start.
    EXPECT_TRUE(fs::exists(documents(instance.name, "mods/Kestal/Settings/maplist.con")));
    struct stat info {};
    ASSERT_EQ(::stat(log.c_str(), &info), 0) << log;
    EXPECT_EQ(info.st_uid, user.uid);
  }

  EXPECT_TRUE(test::exitedWith(first.stop(), c_exitOrderly)) << test::readWholeFile(root.at("first.txt"));
  EXPECT_TRUE(test::exitedWith(second.stop(), c_exitOrderly)) << test::readWholeFile(root.at("second.txt"));
  for (const char* name : {"first", "second"}) {
    EXPECT_FALSE(fs::exists(documents(name, "Kestal.pid"))) << name;
    const std::string log = test::readWholeFile(logOf(name));
    EXPECT_EQ(test::countOf(log, "Shutdown complete"), 1) << log;
    const std::string out = test::readWholeFile(root.at(std::string(name) + ".txt"));
    EXPECT_EQ(test::countOf(out, "Sanitizer"), 0) << out;
    EXPECT_EQ(test::countOf(out, "Unable to create the log file"), 0) << out;
  }
  // Nothing was written into the installed tree.
  for (const auto& entry : fs::recursive_directory_iterator(root.at("dest")))
    EXPECT_NE(entry.path().filename(), "Kestal.pid") << entry.path();
  EXPECT_FALSE(fs::exists(game + "/mods/Kestal/Logs"));
}

// The units installed with the program, naming it at the prefix of the
// install, pass the service manager's checker without a word.
TEST(ServiceUnits, TheInstalledUnitsPassTheServiceManagersChecker) {
  const char* const checker = "/usr/bin/systemd-analyze";
  if (::access(checker, X_OK) != 0) GTEST_SKIP() << "systemd-analyze is not installed";
  test::TempDir root{"run-units"};
  ASSERT_TRUE(root.ok());
  const std::string prefix = root.at("prefix");
  const int status = runCommand({test::buildPath("ORKA_CMAKE_COMMAND"), "--install", ORKA_BUILD_DIR, "--prefix", prefix},
                                {}, root.at("install.txt"));
  ASSERT_TRUE(test::exitedWith(status, 0)) << test::readWholeFile(root.at("install.txt"));
  const std::string units = prefix + "/lib/systemd/system/";
  // A unit that cannot fail shows whether the checker runs here at all.
  root.write("plain.service", "[Service]\nType=oneshot\nExecStart=/bin/true\n");
  if (!test::exitedWith(runCommand({checker, "verify", root.at("plain.service")}, {}, root.at("plain.txt")), 0))
    GTEST_SKIP() << "systemd-analyze verify does not run in this container: "
                 << test::readWholeFile(root.at("plain.txt"));
  ASSERT_TRUE(fs::exists(units + "kestal-server@.service"));
  // The checker reads the template as an instance of it.
  for (const std::string& unit : {units + "kestal-server.service", units + "kestal-server@.service"}) {
    const int verified = runCommand({checker, "verify", unit}, {}, root.at("verify.txt"));
    const std::string said = test::readWholeFile(root.at("verify.txt"));
    EXPECT_TRUE(test::exitedWith(verified, 0)) << unit << "\n" << said;
    EXPECT_EQ(said, "") << unit;
  }
  const std::string text = test::readWholeFile(units + "kestal-server@.service");
  EXPECT_NE(text.find("ExecStart=" + prefix + "/lib/kestal/Kestal +game Kestal +dedicated 1\n"), std::string::npos)
      << text;
  // The start-up failures an operator must mend, by the exit table.
  const std::string mend = "RestartPreventExitStatus=" + std::to_string(c_exitServerNotStarted) + " " +
                           std::to_string(c_exitStartupFailed) + " " + std::to_string(c_exitNoModInit) + " " +
                           std::to_string(c_exitLevelNotLoaded) + "\n";
  EXPECT_NE(text.find(mend), std::string::npos) << text;
  // SIGHUP ends the server as SIGTERM does: there is nothing to reload.
  EXPECT_EQ(text.find("ExecReload="), std::string::npos) << text;
}

}  // namespace
}  // namespace orka::ks
