#pragma once
// The process-wide table of loaded samples: one entry per sample file name,
// shared by reference count among the buffers that play it, and the counter
// of bytes of sample data held. Main thread only.
#include <cstdint>
#include <map>
#include <string>

namespace orka::tes2::sound {

struct SampleEntry {
  uint32_t rate = 0;
  uint32_t channels = 0;
  uint8_t* data = nullptr;  // owned; null after release
  uint32_t refCount = 0;
  uint32_t size = 0;
  uint32_t seconds = 0;  // whole seconds of sound
  std::string fileName;
};

using SampleCache = std::map<std::string, SampleEntry>;

SampleCache& sampleCache();
// Bytes of sample data that the cache's entries hold.
uint64_t sampleMemory();

// Frees an entry's data and takes its size off the counter.
void releaseEntryData(SampleEntry& entry);
// Gives an entry a copy of the data and adds its size to the counter.
void setEntryData(SampleEntry& entry, const uint8_t* data, uint32_t size);

}  // namespace orka::tes2::sound
