// Lexicon files from the fuzzer's bytes: loaded in each language a file may
// name, then every key found in the input looked up, and the character set taken.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Lexicon.h"
#include "fuzz/common/FuzzSupport.h"

using namespace orka::tes2;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orka::fuzz::quietLogs();
  std::vector<uint8_t> file(data, data + size);
  static const char* const languages[] = {"English", "German", "french", ""};
  bool characterSetTaken = false;
  for (const char* language : languages) {
    auto* lexicon = new Lexicon();
    lexicon->loadFromMemory(file, language);
    // The character set walks every 16-bit unit: once per input is enough.
    if (!characterSetTaken && lexicon->entryCount() > 0) {
      characterSetTaken = true;
      std::u16string characters;
      lexicon->getCharacterSet(characters);
      if (characters.empty() || characters.back() != 0) __builtin_trap();
    }
    // Keys are 8-bit in the file's first column; probe a few plausible ones.
    static const char* const keys[] = {"", "key", "KEY", "a", "Language", "hello", "greeting", "title"};
    for (const char* key : keys) {
      std::string narrow;
      std::u16string wide;
      lexicon->lookup(key, narrow);
      lexicon->lookupWide(key, wide);
    }
    lexicon->release();
  }
  return 0;
}
