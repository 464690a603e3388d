// Lexicon files as outside input: any bytes load or are refused without
// reading or writing out of bounds; lookups then stay inside the block.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Lexicon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> file(data, data + size);
  auto* lexicon = new orka::tes2::Lexicon();
  for (const char* language : {"English", "German"}) {
    lexicon->loadFromMemory(file, language);
    std::string narrow;
    std::u16string wide;
    lexicon->lookup("key", narrow);
    lexicon->lookupWide("KEY", wide);
    lexicon->getCharacterSet(wide);
  }
  lexicon->release();
  return 0;
}
