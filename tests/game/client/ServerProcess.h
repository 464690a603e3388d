#pragma once
// The test server program as a child process: the port it listens on is read
// from its first line; killed when still running at the end.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>
#include "tests/common/ChildOfTest.h"
#include "tests/common/BuildPaths.h"

namespace orka::ks::test {

class ServerProcess {
 public:
  explicit ServerProcess(const std::vector<std::string>& arguments) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return;
    const std::string& program = KESTAL_TEST_SERVER;
    const pid_t testPid = ::getpid();
    m_pid = ::fork();
    if (m_pid == 0) {
      ::orka::test::endWithTheTest(testPid);
      ::dup2(pipeEnds[1], STDOUT_FILENO);
      ::close(pipeEnds[0]);
      std::vector<char*> argv{const_cast<char*>(program.c_str())};
      for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(program.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(pipeEnds[1]);
    FILE* out = ::fdopen(pipeEnds[0], "r");
    unsigned value = 0;
    if (out && std::fscanf(out, "port %u", &value) == 1) port = uint16_t(value);
    if (out) std::fclose(out);
  }
  ~ServerProcess() {
    if (m_pid <= 0) return;
    int status = 0;
    if (::waitpid(m_pid, &status, WNOHANG) == 0) {
      ::kill(m_pid, SIGTERM);
      ::waitpid(m_pid, &status, 0);
    }
  }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  uint16_t port = 0;

 private:
  pid_t m_pid = -1;
};

}  // namespace orka::ks::test
