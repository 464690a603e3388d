#include "app/SettingsScript.h"

#include <vector>

#include "engine/io/IFileManager.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/OldConsole.h"
#include "platform/sys/UserFolders.h"

namespace orka::ks {

void runSettingsScript(const std::string& path) {
  std::string output;
  tes2::io::getMainConsole()->runPath(path, std::vector<std::string>(8), output);
}

bool writeSettingsFile(const std::string& path, const std::string& text, bool ownerOnly) {
  using namespace tes2;
  io::IFileManager* files = io::g_fileManager;
  if (!files) return false;
  io::IStream* stream = files->open(path, io::FCCreateAlways, io::FAWrite, 0);
  if (!stream) return false;
  // Before anything is written, so the passwords are never readable by others.
  if (ownerOnly) platform::makeOwnerOnly(path);
  if (!text.empty()) stream->write(text.data(), static_cast<uint32_t>(text.size()));
  stream->release();
  return true;
}

std::string quotedScriptText(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    out += (c == '"' || byte < 0x20 || byte == 0x7f) ? '_' : c;
  }
  return out + "\"";
}

}  // namespace orka::ks
