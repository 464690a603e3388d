#pragma once
// The settings world of the settings-file tests: a temporary folder as the
// working folder with the game's settings path "mods/Kestal/", a file manager
// over the disk (optionally one that refuses writes under "mods/", as a
// read-only install does), a temporary HOME as the documents folder, an
// application double that resolves settings paths as the program does, and a
// recording profile host.
#include <string>
#include <vector>

#include "engine/core/RefCounted.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IFileSystem.h"
#include "menus/KsMenuHosts.h"
#include "menus/SettingsFiles.h"
#include "tests/engine/core/CommaLocale.h"
#include "tests/engine/iofile/IoFileTestSupport.h"
#include "tests/menus/MenuApplicationStub.h"

namespace orka::menus::test {

// The disk, except that nothing under "mods/" may be written, copied into or deleted.
class ReadOnlyGameTree final : public tes2::RefCounted<tes2::io::IFileSystem> {
 public:
  explicit ReadOnlyGameTree(tes2::io::IFileSystem* disk) : m_disk(disk) { m_disk->addRef(); }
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

// Resolves settings paths as the program's start-up object does, over the
// file manager; records the scripts it is asked to run.
class SettingsApplication : public testing::MenuApplicationStub {
 public:
  std::string settingsPath = "mods/Kestal/";
  std::vector<std::string> scripts;

  std::string getReadableSettingsFile(const std::string& name) override;
  std::string getWritableSettingsFile(const std::string& name) override;
  std::string findWritableSettingsFolder() override;
  bool runScript(const std::string& path) override {
    scripts.push_back(path);
    return true;
  }

  std::string getModPath() override { return settingsPath; }
};

// The current profile, the profile view and the confirmation value, recorded.
class RecordingProfileHost : public ISettingsProfileHost {
 public:
  std::string profile = "Custom";
  bool viewShown = false;
  int32_t confirmation = -1;
  std::vector<std::string> selected;

  std::string getProfileName() override { return profile; }
  void selectProfile(const std::string& name) override {
    selected.push_back(name);
    profile = name;
  }
  bool isProfileViewShown() override { return viewShown; }
  void setConfirmation(int32_t value) override { confirmation = value; }
};

class SettingsWorldTest : public tes2::io::test::TempFolderTest {
 protected:
  explicit SettingsWorldTest(bool readOnlyGame = false) : m_readOnlyGame(readOnlyGame) {}
  void SetUp() override;
  void TearDown() override;

  // A file below the working folder, "" when it does not open.
  std::string read(const std::string& relative) const { return readDiskFile(relative); }
  // The documents copy of the settings tree.
  std::string documentsTree() const { return path("home") + "/Fraymark//mods/Kestal/"; }

  SettingsApplication application;
  SettingsFiles files{&application};
  RecordingProfileHost host;

 private:
  bool m_readOnlyGame;
  std::string m_oldFolder;
  std::string m_home;
  bool m_hadHome = false;
  std::string m_documents;
  bool m_hadDocuments = false;
  tes2::io::IFileManager* m_previousManager = nullptr;
  tes2::io::IFileManager* m_manager = nullptr;
};

using orka::test::CommaLocale;

}  // namespace orka::menus::test
