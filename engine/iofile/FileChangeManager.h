#pragma once
// Tells listeners that files they loaded changed on disk. It watches each
// directory of a registered file through the file manager's file system,
// queues the directory signals, waits until a directory has been quiet for the
// delay and then compares each registered file's last-write time, calling the
// listeners of the files that changed. Off until enabled. Main thread only:
// signals arrive from the file system's update, dispatch runs in update.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/ClassManager.h"
#include "engine/core/RefCounted.h"
#include "engine/io/IDirectoryWatcher.h"
#include "engine/io/IFileChangeManager.h"

namespace orka::tes2::io {

constexpr ClassId CLSID_FileChangeManager = 0x336976ff;
constexpr const char* c_fileChangeManagerClassName = "orka.tes2.io.FileChangeManager.Standard";

class FileChangeManager final : public RefCounted<IFileChangeManager, IDirectoryChangeListener> {
 public:
  static constexpr size_t c_maxPending = 11;

  FileChangeManager() = default;

  IBase* queryInterface(InterfaceId iid) override;

  bool watch(IFileChangeListener* listener, const std::string& path, uint32_t value) override;
  bool unwatchRootFiles(IFileChangeListener* listener) override { return unwatch(listener, ""); }
  bool unwatch(IFileChangeListener* listener, const std::string& path) override;
  void setEnabled(bool enabled) override { m_enabled = enabled; }
  bool isEnabled() override { return m_enabled; }
  void setDelayTime(float seconds) override { m_delayTime = seconds; }
  float getDelayTime() override { return m_delayTime; }
  void update() override;

  void directoryChanged(const std::string& directory, bool watchSubtree, uint32_t filter) override;

  size_t pendingCount() const { return m_pending.size(); }

 private:
  struct Entry {
    IFileChangeListener* listener;
    std::string fileName;
    uint32_t value;
    uint64_t lastWriteTime;
  };
  struct Pending {
    std::string directory;
    float time;
  };

  ~FileChangeManager() override;
  void dispatch(const std::string& directory);

  std::unordered_map<std::string, std::vector<Entry>> m_files;  // lower-cased directory key
  std::vector<std::string> m_watchedDirectories;                // lower-cased
  bool m_structureChanged = false;
  std::vector<Pending> m_pending;
  float m_delayTime = 0.1f;
  bool m_enabled = false;
};

}  // namespace orka::tes2::io
