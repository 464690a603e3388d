#include "umbrit/Restarter.h"

#include <signal.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/ExitStatus.h"
#include "app/SavedDisplayMode.h"
#include "platform/sys/ChildProcess.h"
#include "platform/sys/DisplayMode.h"
#include "platform/sys/KeyStore.h"
#include "platform/sys/Path.h"
#include "platform/sys/ProcessInfo.h"
#include "umbrit/BlackWindow.h"

namespace orka::umbrit {

namespace {

void say(const std::string& text) { std::fprintf(stderr, "Umbrit: %s\n", text.c_str()); }

bool readProcessId(const std::string& text, int& pid) {
  if (text.empty() || text.size() > 9) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value <= 0) return false;
  pid = value;
  return true;
}

bool windowSignalled() {
  const std::string file = platform::KeyStore().keyFile(platform::c_initiatedKey);
  std::error_code ec;
  return !file.empty() && std::filesystem::exists(file, ec);
}

}  // namespace

bool parseArguments(const std::vector<std::string>& args, Arguments& out, std::string& error) {
  if (args.empty()) {
    error = "no process id given";
    return false;
  }
  std::string id = args[0];
  std::string text;
  if (args.size() == 1) {
    const size_t blank = id.find(' ');
    if (blank != std::string::npos) {
      text = id.substr(blank + 1);
      id.resize(blank);
    }
  } else {
    text = args[1];
    for (size_t i = 2; i < args.size(); ++i) text += ' ' + args[i];
  }
  Arguments parsed;
  if (!readProcessId(id, parsed.oldProcess)) {
    error = "\"" + id + "\" is no process id";
    return false;
  }
  parsed.programArguments = std::move(text);
  out = std::move(parsed);
  return true;
}

Restarter::Restarter(Arguments arguments, std::string programFolder, Timing timing)
    : m_arguments(std::move(arguments)), m_program(std::move(programFolder) + "Kestal"), m_timing(timing) {}

Restarter::~Restarter() { delete m_window; }

int Restarter::run() {
  m_window = new BlackWindow();
  // The game may run the restarter in its own place (same id): this process
  // then holds the game's terminal and its parent's wait, and hands both on
  // to the new game instead of leaving them to a program in a session of its own.
  const bool inPlace = m_arguments.oldProcess == static_cast<int>(platform::processId());
  if (!inPlace) endOldProcess();
  const int child = inPlace ? platform::spawnProgram({m_program, m_arguments.programArguments}, {.defaultSignals = true})
                            : platform::spawnProgram({m_program, m_arguments.programArguments}, {.newSession = true});
  if (child < 0) {
    say("cannot start " + m_program);
  } else if (waitForWindow(child)) {
    return inPlace ? waitForGame(child) : ks::c_exitOrderly;
  } else if (inPlace && platform::pollChild(child) == platform::ChildState::Running) {
    putDisplayModeBack();
    return waitForGame(child);
  }
  putDisplayModeBack();
  return ks::c_exitRestarterNoWindow;
}

namespace {
volatile std::sig_atomic_t g_forwardSignal = 0;
void noteSignal(int number) { g_forwardSignal = number; }
}  // namespace

int Restarter::waitForGame(int child) {
  delete m_window;
  m_window = nullptr;
  // Ctrl+C and Ctrl+\ reach the game too (one process group): the game
  // decides how it ends, this process only waits for it. A termination meant
  // for the process the terminal's shell started goes on to the game.
  std::signal(SIGINT, SIG_IGN);
  std::signal(SIGQUIT, SIG_IGN);
  std::signal(SIGTERM, noteSignal);
  std::signal(SIGHUP, noteSignal);
  for (;;) {
    int status = 0;
    if (platform::pollChild(child, &status) != platform::ChildState::Running) return status;
    if (const int number = g_forwardSignal) {
      g_forwardSignal = 0;
      ::kill(child, number);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

void Restarter::endOldProcess() {
  const int pid = m_arguments.oldProcess;
  const std::string running = platform::processProgramFile(pid);
  if (running != m_program) {
    // A reused id belongs to someone else now.
    if (!running.empty()) say("process " + std::to_string(pid) + " runs " + running + ", not " + m_program + "; left alone");
    return;
  }
  constexpr int step = 50;
  for (;;) {
    platform::killProcess(pid);
    for (int waited = 0; waited < m_timing.signalIntervalMs; waited += step) {
      pause(step);
      if (platform::processProgramFile(pid) != m_program) return;
    }
  }
}

bool Restarter::waitForWindow(int child) {
  pause(m_timing.startWaitMs);
  for (int look = 0; look < m_timing.looks; ++look) {
    if (windowSignalled()) {
      platform::KeyStore().deleteKey(platform::c_initiatedKey);
      pause(m_timing.endWaitMs);
      return true;
    }
    if (platform::pollChild(child) == platform::ChildState::Ended) {
      say(m_program + " ended without opening its window");
      return false;
    }
    if (look + 1 < m_timing.looks) pause(m_timing.lookIntervalMs);
  }
  say(m_program + " did not open its window in time");
  return false;
}

void Restarter::putDisplayModeBack() {
  const std::string file = platform::resolvePath(ks::c_displayModeFile);
  std::ifstream in(file, std::ios::binary);
  if (!in) return;
  uint8_t bytes[platform::c_displayModeRecordSize + 1] = {};
  in.read(reinterpret_cast<char*>(bytes), sizeof bytes);
  const size_t got = static_cast<size_t>(in.gcount());
  in.close();
  platform::DisplayModeRecord mode;
  if (got != platform::c_displayModeRecordSize || !platform::readDisplayModeRecord(bytes, got, mode)) {
    say(file + " does not hold one display-mode record; ignored");
  } else if (!platform::storeDisplayModeWithoutSwitching(mode)) {
    say("the display mode of " + file + " cannot be stored");
  }
  std::error_code ec;
  std::filesystem::remove(file, ec);
}

void Restarter::pause(int milliseconds) {
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    if (m_window) m_window->pump();
    const auto now = Clock::now();
    if (now >= end) return;
    std::this_thread::sleep_for(std::min<Clock::duration>(end - now, std::chrono::milliseconds(20)));
  }
}

}  // namespace orka::umbrit
