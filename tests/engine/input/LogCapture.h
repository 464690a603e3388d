#pragma once
// Collects the messages of one log level while a test runs.
#include <string>
#include <vector>

namespace orka::tes2::test {

struct LoggedMessage {
  int level;
  std::string fileName;
  int line;
  std::string message;
};

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  const std::vector<LoggedMessage>& messages() const;
  std::vector<std::string> texts() const;
  void clear();
};

}  // namespace orka::tes2::test
