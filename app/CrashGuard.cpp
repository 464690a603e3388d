#include "app/CrashGuard.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>

#include "app/ExitStatus.h"

namespace orka::ks {

namespace {

const int c_fatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Only async-signal-safe calls here.
void onFatalSignal(int signal) {
  char line[64] = "Fatal signal ";
  size_t n = std::strlen(line);
  if (signal >= 10) line[n++] = static_cast<char>('0' + signal / 10);
  line[n++] = static_cast<char>('0' + signal % 10);
  line[n++] = '\n';
  ssize_t ignored = write(STDERR_FILENO, line, n);
  (void)ignored;
  _exit(c_exitCrash);
}

void installHandlers() {
  // A stack of its own, so an overflow of the main stack still reaches the handler.
  static char altStack[64 * 1024];
  stack_t stack{};
  stack.ss_sp = altStack;
  stack.ss_size = sizeof altStack;
  sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_handler = onFatalSignal;
  action.sa_flags = SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int signal : c_fatalSignals) sigaction(signal, &action, nullptr);
}

}  // namespace

int runGuarded(const std::function<int()>& body) {
  installHandlers();
  try {
    return body();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Unhandled exception: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "Unhandled exception\n");
  }
  std::fflush(stderr);
  _exit(c_exitCrash);
}

}  // namespace orka::ks
