#include "IoFileTestSupport.h"

#include "engine/core/BuildProfile.h"
#include "engine/core/Debug.h"
#include "engine/iofile/FileManager.h"
#include "engine/iofile/FlatArchive.h"
#include "engine/iofile/Win32FileSystem.h"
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
  m_dir.emplace("orka-iofile");
  ASSERT_TRUE(m_dir->ok());
  m_root = m_dir->str();
  s_messages.clear();
  setBuildProfile(BuildProfile::Game);
  for (int level = 0; level < c_debugLevelCount; ++level) setDebugHandler(level, record);
}

void TempFolderTest::TearDown() {
  for (int level = 0; level < c_debugLevelCount; ++level) setDebugHandler(level, nullptr);
  setBuildProfile(BuildProfile::Game);
  m_dir.reset();
  platform::clearPathCache();
}

void TempFolderTest::writeDiskFile(const std::string& name, const std::string& data) const {
  m_dir->write(name, data);
}

std::string TempFolderTest::readDiskFile(const std::string& name) const {
  return orka::test::readWholeFile(path(name));
}

const std::vector<std::string>& TempFolderTest::messages() const { return s_messages; }

bool TempFolderTest::logged(const std::string& part) const {
  for (const std::string& message : s_messages)
    if (message.find(part) != std::string::npos) return true;
  return false;
}

void FileManagerFolderTest::SetUp() {
  TempFolderTest::SetUp();
  m_fileSystem = new Win32FileSystem();
  m_handler = new FlatArchiveHandler();
  m_manager = new FileManager();
  m_manager->setFileSystem(m_fileSystem);
  m_manager->addArchiveHandler(m_handler);
}

void FileManagerFolderTest::TearDown() {
  m_manager->release();
  m_handler->release();
  m_fileSystem->release();
  TempFolderTest::TearDown();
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
