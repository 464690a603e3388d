#pragma once
// Load statistics: the file systems and the file manager count opens,
// existence checks and bytes read while a level loads; the loading screen sets
// the expected size and a redraw callback and polls the progress. One object for
// the process, alive before the program's entry (g_loadStat). Main thread only;
// the counters are plain fields that their callers increment.
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace orka::tes2 {

class LoadStat {
 public:
  using ProgressCallback = void (*)();
  using SleepFunction = void (*)(uint32_t milliseconds);

  // Finished flag false, bytes read, expected bytes, opens, existence checks and
  // the idle progress 0. The callback, current file and output flag stay.
  void reset();

  // Percentage of the load done: 100 once finished; without an expected size a
  // value that climbs by 4 to 100 and starts again at 0; otherwise bytes read
  // against expected bytes, 100 above 95 (reading more raises the expected size).
  float getProgress();

  // Reports a file that is being opened: logged while the output flag is set,
  // kept as the current file while a progress callback is set.
  void fileOpened(const std::string& path);

  // Ends a load: with a callback set, expected = read, finished, and five
  // redraws 100 ms apart. The callback is cleared in any case.
  void finish();

  // Helpers for the feeders: add the bytes of one read and redraw; count.
  void addBytesRead(uint32_t bytes) {
    bytesRead += bytes;
    if (progressCallback) progressCallback();
  }
  void countFileOpen() { ++fileOpens; }
  void countFileExists() { ++fileExistsChecks; }

  bool isFinished() const { return m_finished; }
  // The distinct paths reported opened since the start, in order; the first
  // c_keptPaths only.
  const std::vector<std::string>& openedPaths() const { return m_openedPaths; }
  static constexpr size_t c_keptPaths = 4096;

  // The pause between the redraws of finish; tests replace it.
  static void setSleepFunction(SleepFunction function);

  ProgressCallback progressCallback = nullptr;
  std::string currentFile;
  float loadStartTime = 0.0f;
  uint32_t bytesRead = 0;
  uint32_t expectedBytes = 0;
  int32_t fileOpens = 0;
  int32_t fileExistsChecks = 0;
  bool outputLoadStats = false;

 private:
  bool m_finished = false;
  std::vector<std::string> m_openedPaths;
  std::unordered_set<std::string> m_seenPaths;
  float m_idleProgress = 0.0f;
};

// The process's load statistics; never null.
extern LoadStat* const g_loadStat;

}  // namespace orka::tes2
