// The accepted-checksum list reader on any text: lines are taken or skipped,
// never crash, and every taken line lands in a key's list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/ContentCrcList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  orka::ks::ContentCrcLists lists;
  size_t taken = orka::ks::readContentCrcList(text, lists);
  size_t stored = 0;
  for (const auto& [key, checksums] : lists) stored += checksums.size();
  if (stored != taken) std::abort();
  return 0;
}
