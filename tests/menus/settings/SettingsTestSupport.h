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
#include "tests/engine/iofile/ReadOnlyGameTree.h"
#include "tests/menus/MenuApplicationStub.h"

namespace orka::menus::test {

using orka::test::ReadOnlyGameTree;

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
