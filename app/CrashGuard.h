#pragma once
// Runs the program's body so that a fatal signal or an exception that escapes
// it ends the process at once with the crash status: one line on stderr and
// in the log (the signal and the build id), the crashing thread's backtrace
// in the log, the pid file removed; no destructors, no shutdown.
#include <functional>
#include <string>

namespace orka::ks {

// The body's result as the exit status when it returns.
int runGuarded(const std::function<int()>& body);

// The log file the crash report is appended to. The guard keeps a descriptor
// of its own, opened for appending; the clear closes it.
void setCrashLogFile(const std::string& path);
void clearCrashLogFile();
// The pid file a crash removes; empty for none.
void setCrashPidFile(const std::string& path);

}  // namespace orka::ks
