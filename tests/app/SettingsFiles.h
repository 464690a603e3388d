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

namespace orka::ks::test {

// The disk, except that nothing under "mods/" may be written, copied into or deleted.
class ReadOnlyGameTree final : public tes2::RefCounted<tes2::io::IFileSystem> {
 public:
  explicit ReadOnlyGameTree(tes2::io::IFileSystem* disk) : m_disk(disk) {}
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    return iid == tes2::io::IID_IFileSystem || iid == tes2::IID_IBase ? this : nullptr;
  }
  tes2::io::IStream* open(const std::string& path, int32_t creation, int32_t access, uint32_t flags) override {
    if (access != tes2::io::FARead && inGame(path)) return nullptr;
    return m_disk->open(path, creation, access, flags);
  }
  bool exists(const std::string& path) override { return m_disk->exists(path); }
  bool deleteFile(const std::string& path) override { return !inGame(path) && m_disk->deleteFile(path); }
  bool moveFile(const std::string& from, const std::string& to) override {
    return !inGame(from) && !inGame(to) && m_disk->moveFile(from, to);
  }
  bool copyFile(const std::string& from, const std::string& to, bool failIfExists) override {
    return !inGame(to) && m_disk->copyFile(from, to, failIfExists);
  }
  bool readFile(const std::string& path, void* buffer, uint32_t maxBytes, uint32_t& bytesRead) override {
    return m_disk->readFile(path, buffer, maxBytes, bytesRead);
  }
  bool writeFile(const std::string& path, const void* buffer, uint32_t count, bool overwrite) override {
    return !inGame(path) && m_disk->writeFile(path, buffer, count, overwrite);
  }
  uint32_t listDirectory(const std::string& path, bool recursive, std::vector<tes2::io::FileInfo>& items) override {
    return m_disk->listDirectory(path, recursive, items);
  }
  bool getFileInfo(const std::string& path, tes2::io::FileInfo& info) override {
    return m_disk->getFileInfo(path, info);
  }
  bool getFullPath(std::string& path) override { return m_disk->getFullPath(path); }
  void update() override {}

 private:
  ~ReadOnlyGameTree() override { m_disk->release(); }
  static bool inGame(const std::string& path) { return path.rfind("mods/", 0) == 0; }
  tes2::io::IFileSystem* m_disk;
};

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
