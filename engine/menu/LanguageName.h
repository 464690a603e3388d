#pragma once
// The installed language, whose name is also a folder under "Font/" and
// "font/". The application's start-up installs the hook that answers it.
#include <string>

namespace orka::tes2::menu {

using LanguageNameHook = std::string (*)();
// Null restores the default ("English").
void setLanguageNameHook(LanguageNameHook hook);
std::string getLanguageName();

}  // namespace orka::tes2::menu
