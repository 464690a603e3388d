#include "tests/menus/settings/SettingsTestSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/io/IFileManager.h"
#include "engine/io/IStream.h"
#include "engine/io/IoGlobals.h"
#include "engine/iofile/FileManager.h"
#include "engine/iofile/Win32FileSystem.h"
#include "platform/sys/UserFolders.h"

namespace orka::menus::test {
namespace {

// The file opens for writing there (it exists afterwards), as the program probes.
bool isWritable(const std::string& path) {
  tes2::io::IFileManager* files = tes2::io::g_fileManager;
  tes2::io::IStream* stream = files->open(path, tes2::io::FCOpenExisting, tes2::io::FAWrite, 0);
  if (stream == nullptr) stream = files->open(path, tes2::io::FCCreateAlways, tes2::io::FAWrite, 0);
  if (stream == nullptr) return false;
  stream->release();
  return true;
}

}  // namespace

std::string SettingsApplication::getReadableSettingsFile(const std::string& name) {
  const std::string documents = platform::documentsFolder();
  if (!documents.empty()) {
    std::string candidate = documents + "/Fraymark/" + "/" + settingsPath + name;
    if (tes2::io::g_fileManager->exists(candidate)) return candidate;
  }
  return settingsPath + name;
}

std::string SettingsApplication::getWritableSettingsFile(const std::string& name) {
  if (isWritable(settingsPath + name)) return settingsPath + name;
  const std::string documents = platform::documentsFolder();
  if (documents.empty()) return settingsPath + name;
  return documents + "/Fraymark/" + "/" + settingsPath + name;
}

std::string SettingsApplication::findWritableSettingsFolder() {
  const std::string probe = settingsPath + "Settings/TempFileName";
  if (isWritable(probe)) {
    tes2::io::g_fileManager->deleteFile(probe);
    return settingsPath;
  }
  const std::string documents = platform::documentsFolder();
  if (documents.empty()) return settingsPath;
  return documents + "/Fraymark/" + "/" + settingsPath + "/";
}

void SettingsWorldTest::SetUp() {
  TempFolderTest::SetUp();
  m_oldFolder = std::filesystem::current_path().string();
  std::filesystem::current_path(m_root);
  const char* home = std::getenv("HOME");
  m_hadHome = home != nullptr;
  m_home = home != nullptr ? home : "";
  ::setenv("HOME", path("home").c_str(), 1);
  const char* documents = std::getenv("XDG_DOCUMENTS_DIR");
  m_hadDocuments = documents != nullptr;
  m_documents = documents != nullptr ? documents : "";
  ::unsetenv("XDG_DOCUMENTS_DIR");
  std::filesystem::create_directories(path("home"));

  auto* files = new tes2::io::FileManager();
  tes2::io::IFileSystem* disk = new tes2::io::Win32FileSystem();
  if (m_readOnlyGame) disk = new ReadOnlyGameTree(disk);
  files->setFileSystem(disk);
  disk->release();
  m_manager = files;
  m_previousManager = tes2::io::g_fileManager;
  tes2::io::g_fileManager = files;
}

void SettingsWorldTest::TearDown() {
  tes2::io::g_fileManager = m_previousManager;
  m_manager->release();
  if (m_hadHome) ::setenv("HOME", m_home.c_str(), 1);
  else ::unsetenv("HOME");
  if (m_hadDocuments) ::setenv("XDG_DOCUMENTS_DIR", m_documents.c_str(), 1);
  std::filesystem::current_path(m_oldFolder);
  TempFolderTest::TearDown();
}

}  // namespace orka::menus::test
