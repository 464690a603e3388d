// Quit signals and the terminal's typed bytes, both turned into window messages
// by the pump on the main thread.
#include <SDL.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>

#include "platform/input/VirtualInput.h"
#include "platform/window/PumpHooks.h"
#include "platform/window/Window.h"

namespace orka::platform {

namespace {

volatile std::sig_atomic_t g_quitSignal = 0;
volatile std::sig_atomic_t g_modalBoxOpen = 0;

constexpr int c_consoleScanCode = 0x29;

bool g_terminalInput = false;
bool g_terminalSaved = false;
termios g_savedTerminal{};
bool g_consoleKeyDown = false;
std::chrono::steady_clock::time_point g_consoleKeyTime;

void restoreTerminal() {
  if (!g_terminalSaved) return;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &g_savedTerminal);
  g_terminalSaved = false;
}

void releaseConsoleKeyWhenDue() {
  if (!g_consoleKeyDown) return;
  const std::chrono::duration<double> held = std::chrono::steady_clock::now() - g_consoleKeyTime;
  if (held.count() < c_consoleKeyHoldSeconds) return;
  virtualInput().releaseKey(c_consoleScanCode);
  g_consoleKeyDown = false;
}

void onQuitSignal(int signalNumber) {
  if (g_modalBoxOpen) {
    // The box's loop would hold the quit until someone clicks it; the
    // terminal gets its own settings back first (tcsetattr may run here).
    restoreTerminal();
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
    return;
  }
  g_quitSignal = 1;
}

}  // namespace

void installQuitSignals() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  struct sigaction action {};
  action.sa_handler = &onQuitSignal;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
  // A closed terminal or a service manager's hangup ends in order too.
  ::sigaction(SIGHUP, &action, nullptr);
}

bool quitSignalPending() { return g_quitSignal != 0; }

void setModalBoxOpen(bool open) { g_modalBoxOpen = open ? 1 : 0; }

bool takeQuitSignal() {
  if (!g_quitSignal) return false;
  g_quitSignal = 0;
  return true;
}

void setTerminalInput(bool on) {
  if (!on) {
    g_terminalInput = false;
    restoreTerminal();
    return;
  }
  if (g_terminalInput || !::isatty(STDIN_FILENO)) return;
  if (::tcgetattr(STDIN_FILENO, &g_savedTerminal) == 0) {
    termios raw = g_savedTerminal;
    // Byte by byte and silent; signals (Ctrl+C) still reach the process.
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    if (::tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0) {
      g_terminalSaved = true;
      static bool registered = false;
      if (!registered) std::atexit(&restoreTerminal);
      registered = true;
    }
  }
  g_terminalInput = true;
}

void deliverTypedBytes(const std::string& bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    auto byte = static_cast<unsigned char>(bytes[i]);
    // A terminal's escape sequence (an arrow or function key) types nothing.
    if (byte == 0x1b) {
      if (i + 1 < bytes.size() && (bytes[i + 1] == '[' || bytes[i + 1] == 'O')) {
        i += 2;
        while (i < bytes.size() && !(bytes[i] >= 0x40 && bytes[i] <= 0x7e)) ++i;
      }
      continue;
    }
    // The terminal's Return and Backspace, as a window types them.
    if (byte == '\n' && i > 0 && bytes[i - 1] == '\r') continue;
    if (byte == '\n' || byte == '\r') byte = '\r';
    if (byte == 0x7f) byte = '\b';
    if (byte == '`' && !g_consoleKeyDown) {
      virtualInput().pressKey(c_consoleScanCode);
      g_consoleKeyDown = true;
      g_consoleKeyTime = std::chrono::steady_clock::now();
    }
    sendToHeadlessWindows(WM_CHAR, byte, 1);
  }
}

void pollTerminalInput() {
  releaseConsoleKeyWhenDue();
  if (!g_terminalInput) return;
  std::string bytes;
  for (;;) {
    pollfd ready{STDIN_FILENO, POLLIN, 0};
    if (::poll(&ready, 1, 0) <= 0 || !(ready.revents & POLLIN)) break;
    char buffer[256];
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got <= 0) {
      // End of input (the terminal went away): stop reading it.
      if (got == 0) g_terminalInput = false;
      break;
    }
    bytes.append(buffer, static_cast<size_t>(got));
  }
  if (!bytes.empty()) deliverTypedBytes(bytes);
}

}  // namespace orka::platform
