#pragma once
// Runs the program's body so that a fatal signal or an exception that escapes
// it ends the process at once with the crash status: one line on stderr, no
// destructors, no shutdown, nothing more written to the log.
#include <functional>

namespace orka::ks {

// The body's result as the exit status when it returns.
int runGuarded(const std::function<int()>& body);

}  // namespace orka::ks
