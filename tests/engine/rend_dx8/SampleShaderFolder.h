#pragma once
// The sample mod's vertex programs copied into a temporary folder that is
// made the current one, with a file manager over it, as the program cache
// finds them in a game folder. Enter with ASSERT_NO_FATAL_FAILURE.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/io/IoGlobals.h"
#include "engine/iofile/FileManager.h"
#include "engine/iofile/Win32FileSystem.h"
#include "platform/sys/Path.h"
#include "tests/common/TempDir.h"

namespace orka::tes2::test {

class SampleShaderFolder {
 public:
  void enter(const char* name) {
    namespace fs = std::filesystem;
    // ctest runs the suites in tests/engine/rend_dx8.
    const fs::path samples = fs::absolute("../../../mods/Kestal/Shaders");
    ASSERT_TRUE(fs::is_directory(samples)) << samples << " not found: run the suite from its source folder";
    m_dir.emplace(name);
    ASSERT_TRUE(m_dir->ok());
    fs::create_directories(m_dir->path() / "Shaders");
    for (const auto& file : fs::directory_iterator(samples)) {
      if (file.path().extension() == ".vs") {
        fs::copy_file(file.path(), m_dir->path() / "Shaders" / file.path().filename());
      }
    }
    m_savedFolder = platform::getCurrentFolder();
    ASSERT_TRUE(platform::setCurrentFolder(m_dir->str()));
    m_fileSystem = new io::Win32FileSystem();
    m_files = new io::FileManager();
    m_files->setFileSystem(m_fileSystem);
    io::g_fileManager = m_files;
  }

  void leave() {
    io::g_fileManager = nullptr;
    if (m_files) m_files->release();
    if (m_fileSystem) m_fileSystem->release();
    m_files = nullptr;
    m_fileSystem = nullptr;
    if (!m_savedFolder.empty()) platform::setCurrentFolder(m_savedFolder);
    m_dir.reset();
    platform::clearPathCache();
  }

 private:
  std::optional<orka::test::TempDir> m_dir;
  std::string m_savedFolder;
  io::Win32FileSystem* m_fileSystem = nullptr;
  io::FileManager* m_files = nullptr;
};

}  // namespace orka::tes2::test
