#include "app/SettingsScript.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/StringUtil.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/OldConsole.h"
#include "platform/sys/File.h"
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

namespace {

// A settings file larger than this is no settings file: it is not merged.
constexpr uint64_t c_maxSettingsBytes = 16u << 20;

// The command word of a script line, lowered; empty for a blank line.
std::string commandOf(const std::string& line) {
  const size_t start = line.find_first_not_of(" \t");
  if (start == std::string::npos) return {};
  const size_t end = line.find_first_of(" \t\r\n", start);
  return tes2::toLowerCopy(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
}

// The lines with their own line ends.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    lines.push_back(text.substr(start, end - start));
    start = end;
  }
  return lines;
}

// Straight from the disk: a read through the file manager counts toward the
// loading screen, whose callback may end the process during a shutdown.
bool readFile(const std::string& path, std::string& text) {
  platform::File file;
  uint64_t size = 0;
  if (path.empty() || !file.open(path, platform::c_openExisting, platform::c_accessRead) || !file.getSize(size) ||
      size > c_maxSettingsBytes)
    return false;
  text.assign(static_cast<size_t>(size), '\0');
  uint32_t got = 0;
  if (size > 0 && !file.read(text.data(), static_cast<uint32_t>(size), got)) return false;
  text.resize(got);
  return true;
}

}  // namespace

std::string mergeSettingsText(const std::string& old, const std::string& generated,
                              const std::vector<std::string>& owned) {
  std::vector<std::string> ownedLowered;
  for (const std::string& command : owned) ownedLowered.push_back(tes2::toLowerCopy(command));
  auto isOwned = [&](const std::string& command) {
    return std::find(ownedLowered.begin(), ownedLowered.end(), command) != ownedLowered.end();
  };
  // The generated lines of each command, in their order.
  std::vector<std::pair<std::string, std::string>> fresh;
  for (std::string line : linesOf(generated)) {
    if (line.empty() || line.back() != '\n') line += '\n';
    fresh.emplace_back(commandOf(line), line);
  }
  auto freshLines = [&](const std::string& command) {
    std::string text;
    for (const auto& [name, line] : fresh)
      if (name == command) text += line;
    return text;
  };
  std::string out;
  std::vector<std::string> placed;
  for (std::string line : linesOf(old)) {
    const std::string command = commandOf(line);
    if (command.empty() || !(isOwned(command) || !freshLines(command).empty())) {
      // The last line may lack its end; the lines that follow must not join it.
      if (line.back() != '\n') line += '\n';
      out += line;
      continue;
    }
    if (std::find(placed.begin(), placed.end(), command) != placed.end()) continue;
    placed.push_back(command);
    out += freshLines(command);
  }
  for (const auto& [name, line] : fresh)
    if (std::find(placed.begin(), placed.end(), name) == placed.end()) out += line;
  return out;
}

bool updateSettingsFile(const std::string& path, const std::string& previous, const std::string& generated,
                        const std::vector<std::string>& owned, bool ownerOnly) {
  std::string old;
  const bool existed = readFile(path, old);
  if (!existed) readFile(previous, old);
  const std::string text = mergeSettingsText(old, generated, owned);
  if (existed && text == old) return true;
  return writeSettingsFile(path, text, ownerOnly);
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
