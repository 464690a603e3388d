// Lexicon files from the fuzzer's bytes: loaded in each language a file may
// name, by the lenient rules and by the menus' strict ones (a short block
// fails, every key is reported), then a few keys looked up and the character
// set taken.
#include <cstdint>
#include <cstring>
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
  Lexicon::LoadRules strict;
  strict.overflowFails = true;
  strict.onKey = [](const char* key) {
    // A reported key is always a whole zero-ended string inside the block.
    volatile size_t length = std::strlen(key);
    (void)length;
  };
  for (int pass = 0; pass < 8; ++pass) {
    const char* language = languages[pass % 4];
    auto* lexicon = new Lexicon();
    lexicon->loadFromMemory(file, language, pass < 4 ? Lexicon::LoadRules() : strict);
    if (pass >= 4 && lexicon->entryCount() > 0 && lexicon->language() != language) __builtin_trap();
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
