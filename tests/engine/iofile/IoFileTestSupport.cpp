#include "IoFileTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/BuildProfile.h"
#include "engine/core/Debug.h"
#include "platform/sys/Path.h"

namespace orka::tes2::io::test {

namespace {
std::vector<std::string> s_messages;

void record(int, const std::string&, const std::string&, int, const std::string&, const std::string& message,
            const std::string&) {
  s_messages.push_back(message);
}
}  // namespace

void TempFolderTest::SetUp() {
  char pattern[] = "/tmp/orka-iofile-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  m_root = pattern;
  s_messages.clear();
  setBuildProfile(BuildProfile::Game);
  for (int level = 0; level < c_debugLevelCount; ++level) setDebugHandler(level, record);
}

void TempFolderTest::TearDown() {
  for (int level = 0; level < c_debugLevelCount; ++level) setDebugHandler(level, nullptr);
  setBuildProfile(BuildProfile::Game);
  std::error_code error;
  std::filesystem::remove_all(m_root, error);
  platform::clearPathCache();
}

void TempFolderTest::writeDiskFile(const std::string& name, const std::string& data) const {
  std::filesystem::path file(path(name));
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << data;
}

std::string TempFolderTest::readDiskFile(const std::string& name) const {
  std::ifstream in(path(name), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const std::vector<std::string>& TempFolderTest::messages() const { return s_messages; }

bool TempFolderTest::logged(const std::string& part) const {
  for (const std::string& message : s_messages)
    if (message.find(part) != std::string::npos) return true;
  return false;
}

std::string makeData(size_t size, unsigned seed) {
  std::string data(size, '\0');
  unsigned state = seed * 2654435761u + 1;
  for (size_t i = 0; i < size; ++i) {
    state = state * 1103515245u + 12345u;
    // Runs of text with some noise, so LZO has something to find.
    data[i] = (i % 64 < 48) ? static_cast<char>('a' + (i / 64 + seed) % 26) : static_cast<char>(state >> 24);
  }
  return data;
}

}  // namespace orka::tes2::io::test
