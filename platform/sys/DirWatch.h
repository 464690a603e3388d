#pragma once
// A directory change notification on inotify: signalled when something the
// filter names changes in the folder (or below it when the subtree is
// watched), and stays signalled until re-armed. Polling never blocks. One
// owner thread.
#include <cstdint>
#include <map>
#include <string>

namespace orka::platform {

// Filter bits (the values the engine uses).
constexpr uint32_t c_changeFileName = 0x1;
constexpr uint32_t c_changeDirName = 0x2;
constexpr uint32_t c_changeAttributes = 0x4;
constexpr uint32_t c_changeSize = 0x8;
constexpr uint32_t c_changeLastWrite = 0x10;

class DirWatch {
 public:
  DirWatch() = default;
  ~DirWatch() { stop(); }
  DirWatch(const DirWatch&) = delete;
  DirWatch& operator=(const DirWatch&) = delete;

  // False when the folder does not exist or cannot be watched.
  bool start(const std::string& folder, bool subtree, uint32_t filter);
  void stop();
  // Reads what happened since the last poll; true while signalled.
  bool isSignalled();
  // Clears the signal so that the next change sets it again.
  void rearm() { m_signalled = false; }

 private:
  void addFolder(const std::string& folder, bool recursive);
  uint32_t m_mask = 0;
  uint32_t m_filter = 0;
  bool m_subtree = false;
  bool m_signalled = false;
  int m_fd = -1;
  std::map<int, std::string> m_folders;  // watch descriptor -> folder
};

}  // namespace orka::platform
