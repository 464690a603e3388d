#pragma once
// Streamable resources (textures, static geometry blocks) and the manager
// that keeps their memory under a limit: resources announce how much they are
// wanted with touch, and once a frame the manager loads the most wanted ones
// and unloads the least wanted ones. Main thread only.
#include <cstdint>
#include <string>

#include "engine/io/IStream.h"

namespace orka::tes2::io {

constexpr InterfaceId IID_IResourceManager = 0x90c80ffd;
constexpr InterfaceId IID_IResourceStatistics = 0x8b578bfd;

// Implemented by each resource (a texture on a face of its own).
class IResource : public IBase {
 public:
  // Starts a load; the request of the load, or null when none can start.
  virtual IAsyncRequest* beginLoad() = 0;
  // Completes the load started by beginLoad.
  virtual void endLoad(IAsyncRequest* request) = 0;
  // True when the resource's memory was given back.
  virtual bool unload() = 0;
  virtual std::string getName() = 0;
  virtual uint32_t getMemorySize() = 0;
  // Whether a load can start now (a texture: whether its cache file exists).
  virtual bool canLoad() = 0;
  virtual bool isUnloaded() = 0;
};

class IResourceManager : public IBase {
 public:
  // Raises the resource's priority for this frame; unknown resources are ignored.
  virtual void touch(IResource* resource, float priority) = 0;
  // Loads and unloads within the time budget in seconds.
  virtual void update(float timeBudget) = 0;
  // kind 0 comes before kind 1 in the load order. No reference is held: the
  // owner removes its resource before it goes.
  virtual void addResource(IResource* resource, int32_t kind) = 0;
  virtual void removeResource(IResource* resource) = 0;
  virtual void unloadAll() = 0;
  virtual void setMemoryLimit(uint32_t kilobytes) = 0;
  virtual uint32_t getMemoryLimit() = 0;
  // Sorts the list into load order (prints nothing).
  virtual void printPriorityList() = 0;
  virtual void setLoadImmediately(bool on) = 0;
  virtual bool getLoadImmediately() = 0;
};

// Second face of the standard resource manager.
class IResourceStatistics : public IBase {
 public:
  virtual uint32_t getResourceCount() = 0;
  virtual uint32_t getTotalMemory() = 0;
  virtual uint32_t getLoadedCount() = 0;
  virtual uint32_t getLoadedMemory() = 0;
};

}  // namespace orka::tes2::io
