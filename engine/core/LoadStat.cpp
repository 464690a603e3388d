#include "engine/core/LoadStat.h"

#include "engine/core/Debug.h"
#include "platform/sys/Thread.h"

namespace orka::tes2 {

namespace {

void sleepMilliseconds(uint32_t milliseconds) { platform::sleepMs(milliseconds); }

LoadStat::SleepFunction s_sleep = sleepMilliseconds;

LoadStat s_loadStat;

}  // namespace

LoadStat* const g_loadStat = &s_loadStat;

void LoadStat::setSleepFunction(SleepFunction function) {
  s_sleep = function ? function : sleepMilliseconds;
}

void LoadStat::reset() {
  m_finished = false;
  bytesRead = 0;
  expectedBytes = 0;
  fileOpens = 0;
  fileExistsChecks = 0;
  m_idleProgress = 0.0f;
}

float LoadStat::getProgress() {
  if (m_finished) return 100.0f;
  if (expectedBytes == 0) {
    m_idleProgress += 4.0f;
    if (m_idleProgress > 100.0f) m_idleProgress = 0.0f;
    return m_idleProgress;
  }
  if (bytesRead >= expectedBytes) {
    expectedBytes = bytesRead;
    return 100.0f;
  }
  float progress = static_cast<float>(bytesRead) / static_cast<float>(expectedBytes) * 100.0f;
  return progress > 95.0f ? 100.0f : progress;
}

void LoadStat::fileOpened(const std::string& path) {
  if (outputLoadStats && !path.empty()) {
    ORKA_LOG(DTInfo) << "Open:" << path;
  }
  if (progressCallback) currentFile = path;
  if (m_openedPaths.size() < c_keptPaths && !path.empty() && m_seenPaths.insert(path).second)
    m_openedPaths.push_back(path);
}

void LoadStat::finish() {
  if (progressCallback) {
    expectedBytes = bytesRead;
    m_finished = true;
    for (int i = 0; i < 5; ++i) {
      progressCallback();
      s_sleep(100);
    }
  }
  progressCallback = nullptr;
}

}  // namespace orka::tes2
