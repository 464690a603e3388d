#include "app/CrashGuard.h"

#include <elf.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>

#include "app/ExitStatus.h"

namespace orka::ks {

namespace {

const int c_fatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int c_maxFrames = 64;

// Everything the handler reads is set up before, outside it.
std::atomic<int> g_logFd{-1};
char g_pidFile[PATH_MAX] = "";
std::atomic<bool> g_hasPidFile{false};
char g_buildId[2 * 64 + 1] = "unknown";
// The local time's offset from UTC at start: localtime is not signal-safe.
long g_utcOffset = 0;

// A small text being built without the heap.
struct Line {
  char text[160];
  size_t size = 0;
  void add(const char* part) {
    while (*part && size < sizeof text) text[size++] = *part++;
  }
  void addNumber(unsigned long value, int width = 0) {
    char digits[24];
    int n = 0;
    do {
      digits[n++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value && n < 24);
    while (n < width && n < 24) digits[n++] = '0';
    while (n && size < sizeof text) text[size++] = digits[--n];
  }
};

void writeAll(int fd, const char* text, size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, text, size);
    if (written <= 0) return;
    text += written;
    size -= static_cast<size_t>(written);
  }
}

// "YYYY-MM-DD hh:mm:ss ", as the log's other lines begin.
void addTimeStamp(Line& line) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const long long seconds = static_cast<long long>(now.tv_sec) + g_utcOffset;
  long long days = seconds / 86400;
  long long rest = seconds % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  // The civil date of a day count since 1970-01-01.
  days += 719468;
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long dayOfEra = days - era * 146097;
  const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const long long monthIndex = (5 * dayOfYear + 2) / 153;
  const long long day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
  const long long month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
  const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  line.addNumber(static_cast<unsigned long>(year), 4);
  line.add("-");
  line.addNumber(static_cast<unsigned long>(month), 2);
  line.add("-");
  line.addNumber(static_cast<unsigned long>(day), 2);
  line.add(" ");
  line.addNumber(static_cast<unsigned long>(rest / 3600), 2);
  line.add(":");
  line.addNumber(static_cast<unsigned long>(rest / 60 % 60), 2);
  line.add(":");
  line.addNumber(static_cast<unsigned long>(rest % 60), 2);
  line.add(" ");
}

// Only async-signal-safe calls here (backtrace's first call, which may load
// its unwinder, was made at installation).
void onFatalSignal(int signal) {
  Line report;
  report.add("Fatal signal ");
  report.addNumber(static_cast<unsigned long>(signal));
  report.add(", build ");
  report.add(g_buildId);
  report.add("\n");
  writeAll(STDERR_FILENO, report.text, report.size);
  const int log = g_logFd.load();
  if (log >= 0) {
    Line stamped;
    addTimeStamp(stamped);
    writeAll(log, stamped.text, stamped.size);
    writeAll(log, report.text, report.size);
    void* frames[c_maxFrames];
    const int count = backtrace(frames, c_maxFrames);
    // One frame a line, each stamped like the rest of the log.
    for (int i = 0; i < count; ++i) {
      Line prefix;
      addTimeStamp(prefix);
      prefix.add("  #");
      prefix.addNumber(static_cast<unsigned long>(i));
      prefix.add(" ");
      writeAll(log, prefix.text, prefix.size);
      backtrace_symbols_fd(frames + i, 1, log);
    }
  }
  if (g_hasPidFile.load()) unlink(g_pidFile);
  _exit(c_exitCrash);
}

// The GNU build id of the program itself, as hex.
int findBuildId(dl_phdr_info* info, size_t, void*) {
  // The first object listed is the program.
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& header = info->dlpi_phdr[i];
    if (header.p_type != PT_NOTE) continue;
    const char* at = reinterpret_cast<const char*>(info->dlpi_addr + header.p_vaddr);
    const char* end = at + header.p_memsz;
    while (at + sizeof(ElfW(Nhdr)) <= end) {
      const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(at);
      const char* name = at + sizeof(ElfW(Nhdr));
      const char* desc = name + ((note->n_namesz + 3) & ~3u);
      if (desc + note->n_descsz > end) break;
      if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
        const size_t bytes = std::min<size_t>(note->n_descsz, (sizeof g_buildId - 1) / 2);
        static const char c_hex[] = "0123456789abcdef";
        for (size_t b = 0; b < bytes; ++b) {
          const auto byte = static_cast<unsigned char>(desc[b]);
          g_buildId[2 * b] = c_hex[byte >> 4];
          g_buildId[2 * b + 1] = c_hex[byte & 15];
        }
        g_buildId[2 * bytes] = '\0';
        return 1;
      }
      at = desc + ((note->n_descsz + 3) & ~3u);
    }
  }
  return 1;
}

void installHandlers() {
  dl_iterate_phdr(findBuildId, nullptr);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  g_utcOffset = local.tm_gmtoff;
  void* frames[2];
  backtrace(frames, 2);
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

void setCrashLogFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  const int previous = g_logFd.exchange(fd);
  if (previous >= 0) ::close(previous);
}

void clearCrashLogFile() {
  const int previous = g_logFd.exchange(-1);
  if (previous >= 0) ::close(previous);
}

void setCrashPidFile(const std::string& path) {
  g_hasPidFile = false;
  if (path.empty() || path.size() >= sizeof g_pidFile) return;
  std::memcpy(g_pidFile, path.c_str(), path.size() + 1);
  g_hasPidFile = true;
}

int runGuarded(const std::function<int()>& body) {
  installHandlers();
  std::string what;
  try {
    return body();
  } catch (const std::exception& e) {
    what = std::string("Unhandled exception: ") + e.what();
  } catch (...) {
    what = "Unhandled exception";
  }
  what += std::string(", build ") + g_buildId + "\n";
  std::fputs(what.c_str(), stderr);
  std::fflush(stderr);
  // Like a fatal signal's: a line in the log and no pid file left behind.
  if (const int log = g_logFd.load(); log >= 0) {
    Line stamp;
    addTimeStamp(stamp);
    writeAll(log, stamp.text, stamp.size);
    writeAll(log, what.data(), what.size());
  }
  if (g_hasPidFile.load()) unlink(g_pidFile);
  _exit(c_exitCrash);
}

}  // namespace orka::ks
