#pragma once
// For a child a program test forks: it dies with the test process, so a test
// that times out or crashes leaves no server running on the machine.

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>

namespace orka::test {

// Call in the child, before exec (the setting survives exec). `parent` is the
// test's pid from before the fork: if it has gone already, the child ends.
inline void endWithTheTest(pid_t parent) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(125);
}

}  // namespace orka::test
