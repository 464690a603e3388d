#pragma once
// Starting other programs: an argument vector handed to the program as it is
// (no shell reads it), in a process group of its own, not waited for.
#include <string>
#include <vector>

namespace orka::platform {

// argv[0] is the program's path. The child's environment is this process's
// with the extra "NAME=value" entries added (an extra entry replaces a
// variable of the same name); only standard input, output and error are
// inherited. False (nothing started) when the program cannot be started.
bool startProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment = {});

// The folder of the running program, ending in '/'; "" when it cannot be read.
std::string programFolder();

}  // namespace orka::platform
