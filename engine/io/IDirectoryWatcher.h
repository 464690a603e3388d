#pragma once
// Directory change notifications: a file system that can watch directories
// answers IDirectoryWatcher on a second face; whoever wants the signals (the
// file change manager) implements IDirectoryChangeListener.
#include <cstdint>
#include <string>

#include "engine/core/IBase.h"

namespace orka::tes2::io {

constexpr InterfaceId IID_IDirectoryWatcher = 0x472579fe;
constexpr InterfaceId IID_IDirectoryChangeListener = 0xb4c1c2fc;

// Notification filter bits.
constexpr uint32_t c_notifyFileName = 0x1;
constexpr uint32_t c_notifyDirName = 0x2;
constexpr uint32_t c_notifyAttributes = 0x4;
constexpr uint32_t c_notifySize = 0x8;
constexpr uint32_t c_notifyLastWrite = 0x10;

class IDirectoryChangeListener : public IBase {
 public:
  virtual void directoryChanged(const std::string& directory, bool watchSubtree, uint32_t filter) = 0;
};

class IDirectoryWatcher : public IBase {
 public:
  // Holds a reference to the listener until unwatch. False leaves nothing behind.
  virtual bool watch(IDirectoryChangeListener* listener, const std::string& directory, bool watchSubtree,
                     uint32_t filter) = 0;
  virtual void unwatch(IDirectoryChangeListener* listener) = 0;
};

}  // namespace orka::tes2::io
