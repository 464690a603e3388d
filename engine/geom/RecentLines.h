#pragma once
// The last few text lines of a stream of messages, oldest first, at a fixed
// count of five (the game server's and client's record of what happened).
#include <cstdint>
#include <string>
#include <vector>

namespace orka::tes2::geom {

class RecentLines {
 public:
  // Five empty lines.
  RecentLines();

  // Drops the oldest line and appends this one; the second argument is unused.
  void add(const std::string& line, int32_t unused = 1);

  const std::vector<std::string>& getLines() const { return m_lines; }

 private:
  std::vector<std::string> m_lines;
  int32_t m_lineCount = 5;
};

}  // namespace orka::tes2::geom
