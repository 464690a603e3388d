#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace orka::tes2::test {

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point after(double seconds) {
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

int millisecondsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

ChildProcess::~ChildProcess() { finish(0); }

bool ChildProcess::start(const std::vector<std::string>& arguments) {
  int in[2], out[2];
  if (::pipe2(in, O_CLOEXEC) != 0) return false;
  if (::pipe2(out, O_CLOEXEC) != 0) {
    ::close(in[0]);
    ::close(in[1]);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int result = ::posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  m_input = in[1];
  m_output = out[0];
  if (result != 0) {
    m_pid = -1;
    closeFd(m_input);
    closeFd(m_output);
    return false;
  }
  return true;
}

bool ChildProcess::writeAndClose(const std::string& bytes) {
  // Writing to a program that already quit must not end the test with SIGPIPE.
  ::signal(SIGPIPE, SIG_IGN);
  bool ok = m_input >= 0 && ::write(m_input, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  closeFd(m_input);
  return ok;
}

std::string ChildProcess::readOutput(double seconds) {
  std::string out;
  Clock::time_point deadline = after(seconds);
  while (m_output >= 0) {
    pollfd p{m_output, POLLIN, 0};
    if (::poll(&p, 1, millisecondsLeft(deadline)) <= 0) break;
    char buffer[4096];
    ssize_t n = ::read(m_output, buffer, sizeof buffer);
    if (n <= 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
  return out;
}

int ChildProcess::finish(double seconds) {
  closeFd(m_input);
  if (m_pid < 0) {
    closeFd(m_output);
    return -1;
  }
  Clock::time_point deadline = after(seconds);
  int status = 0;
  for (;;) {
    pid_t done = ::waitpid(m_pid, &status, WNOHANG);
    if (done == m_pid) break;
    if (done < 0 || Clock::now() >= deadline) {
      ::kill(m_pid, SIGKILL);
      ::waitpid(m_pid, &status, 0);
      status = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  m_pid = -1;
  closeFd(m_output);
  return status < 0 ? -1 : (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

bool haveProgram(const char* name) {
  const char* path = std::getenv("PATH");
  std::string paths = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= paths.size()) {
    size_t end = paths.find(':', start);
    if (end == std::string::npos) end = paths.size();
    std::string candidate = paths.substr(start, end - start) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace orka::tes2::test
