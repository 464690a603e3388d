#pragma once
// The file change manager tells listeners that a file they loaded changed on
// disk, so that they can load it again while the program runs.
#include <cstdint>
#include <string>

#include "engine/core/IBase.h"

namespace orka::tes2::io {

constexpr InterfaceId IID_IFileChangeManager = 0xb1eec3fc;

// What a client passes to watch; called on the main thread.
class IFileChangeListener : public IBase {
 public:
  // path: the changed file's directory, "/" and file name; value: as given to watch.
  virtual void fileChanged(const std::string& path, uint32_t value) = 0;
};

class IFileChangeManager : public IBase {
 public:
  // Registers one file (the listener gets a reference); false while disabled or
  // when its directory cannot be watched.
  virtual bool watch(IFileChangeListener* listener, const std::string& path, uint32_t value) = 0;
  // Removes the listener's entries for files without a directory part.
  virtual bool unwatchRootFiles(IFileChangeListener* listener) = 0;
  // Removes the listener's entries for the file (all of its directory when the
  // file name is empty); true when something was removed.
  virtual bool unwatch(IFileChangeListener* listener, const std::string& path) = 0;
  virtual void setEnabled(bool enabled) = 0;
  virtual bool isEnabled() = 0;
  virtual void setDelayTime(float seconds) = 0;
  virtual float getDelayTime() = 0;
  // Dispatches at most one settled directory change; once per frame.
  virtual void update() = 0;
};

}  // namespace orka::tes2::io
