#pragma once
// The mouth shapes of the soldiers' local voice messages, one letter per
// shape, per voice language. The soldier's animation scripts decide what each
// letter shows; here they are only text.
#include <cstdint>
#include <string>

namespace orka::ks {

// The letters of message id in the language's table; a language without a
// table of its own (compared exactly, case included; also "") speaks with the
// "UsEnglish" letters. An id without an entry gives "".
std::string lipSyncText(const std::string& language, int32_t id);

std::string lipSyncUsEnglish(int32_t id);
std::string lipSyncEnglish(int32_t id);
std::string lipSyncRussian(int32_t id);
std::string lipSyncGerman(int32_t id);
std::string lipSyncJapanese(int32_t id);

}  // namespace orka::ks
