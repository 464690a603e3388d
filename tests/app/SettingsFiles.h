#pragma once
// A settings world for the tests of the settings files: a temporary folder as
// the working folder, the file manager over the disk (optionally one that
// refuses writes into the game's tree, as a read-only install does), a
// temporary HOME as the documents folder and the game commands registered.
#include <cstdlib>
#include <string>

#include "app/Setup.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/core/RefCounted.h"
#include "engine/io/IoGlobals.h"
#include "engine/iofile/FileManager.h"
#include "engine/iofile/Win32FileSystem.h"
#include "game/module/GameConsoleObjects.h"
#include "tests/app/InFolder.h"
#include "tests/common/TempDir.h"
#include "tests/engine/iofile/ReadOnlyGameTree.h"

namespace orka::ks::test {

using orka::test::ReadOnlyGameTree;

class SettingsWorld {
 public:
  explicit SettingsWorld(bool readOnlyGame = false) : m_previous(tes2::io::g_fileManager) {
    static bool registered = tes2::consoleDictionary().registerCommands(gameCommandList());
    (void)registered;
    const char* home = std::getenv("HOME");
    const char* documents = std::getenv("XDG_DOCUMENTS_DIR");
    m_home = home ? home : "";
    m_hadHome = home != nullptr;
    m_documents = documents ? documents : "";
    m_hadDocuments = documents != nullptr;
    ::setenv("HOME", dir.at("home").c_str(), 1);
    ::unsetenv("XDG_DOCUMENTS_DIR");
    tes2::io::IFileSystem* disk = new tes2::io::Win32FileSystem();
    if (readOnlyGame) disk = new ReadOnlyGameTree(disk);
    files = new tes2::io::FileManager();
    files->setFileSystem(disk);
    disk->release();
    tes2::io::g_fileManager = files;
  }
  ~SettingsWorld() {
    tes2::io::g_fileManager = m_previous;
    files->release();
    if (m_hadHome) ::setenv("HOME", m_home.c_str(), 1);
    else ::unsetenv("HOME");
    if (m_hadDocuments) ::setenv("XDG_DOCUMENTS_DIR", m_documents.c_str(), 1);
  }
  SettingsWorld(const SettingsWorld&) = delete;
  SettingsWorld& operator=(const SettingsWorld&) = delete;

  std::string read(const std::string& relative) const { return orka::test::readWholeFile(dir.at(relative)); }
  // Where the documents copy of the settings tree lives.
  std::string documentsTree() const { return dir.at("home") + "/Fraymark/mods/Kestal/"; }

  orka::test::TempDir dir{"settings"};
  InFolder here{dir.str()};
  tes2::io::FileManager* files = nullptr;

 private:
  tes2::io::IFileManager* m_previous;
  std::string m_home;
  std::string m_documents;
  bool m_hadHome = false;
  bool m_hadDocuments = false;
};

}  // namespace orka::ks::test
