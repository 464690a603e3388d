#include "engine/sound/SampleCache.h"

#include <cstring>

namespace orka::tes2::sound {

namespace {
uint64_t g_sampleMemory = 0;
}

SampleCache& sampleCache() {
  static SampleCache cache;
  return cache;
}

uint64_t sampleMemory() { return g_sampleMemory; }

void releaseEntryData(SampleEntry& entry) {
  if (!entry.data) return;
  delete[] entry.data;
  entry.data = nullptr;
  g_sampleMemory -= entry.size;
}

void setEntryData(SampleEntry& entry, const uint8_t* data, uint32_t size) {
  releaseEntryData(entry);
  entry.data = new uint8_t[size];
  std::memcpy(entry.data, data, size);
  entry.size = size;
  g_sampleMemory += size;
}

}  // namespace orka::tes2::sound
