#pragma once
// A helper program run by a test (netcat, xxd): its standard input and
// output are pipes; everything it does is bounded in time and it is always
// reaped, killed if it outlives its limit.
#include <sys/types.h>

#include <string>
#include <vector>

namespace orka::tes2::test {

class ChildProcess {
 public:
  ~ChildProcess();
  // Starts the program found on PATH with its arguments; false when it cannot.
  bool start(const std::vector<std::string>& arguments);
  // Writes to its input, then closes the input.
  bool writeAndClose(const std::string& bytes);
  // Reads its output until it closes or `seconds` pass; what arrived.
  std::string readOutput(double seconds);
  // Waits up to `seconds` for it to end, then kills it; its exit status, or
  // -1 when it had to be killed.
  int finish(double seconds);

 private:
  pid_t m_pid = -1;
  int m_input = -1;
  int m_output = -1;
};

// Whether a program is on PATH.
bool haveProgram(const char* name);

}  // namespace orka::tes2::test
