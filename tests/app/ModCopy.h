#pragma once
// A test copy of the sample mod in a temporary folder, with its game archive
// packed from the test's own start and end scripts.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/iofile/FlatArchiveWriter.h"
#include "tests/common/TempDir.h"
#include "tests/common/BuildPaths.h"

namespace orka::test {

// The end script leaves a file and logs one refusal each time it runs.
inline constexpr const char* c_markingEndScript =
    "Weather.initWeather\nWeather.saveAll \"EndRan.con\"\nWeather.saveAll \"/EndScriptRan\"\n";
inline constexpr const char* c_endScriptLogLine = "Error: sky: Weather.saveAll refused a path outside the game folders";

// What the build made of the sample mod (its archives and lexicon), beside the program.
inline std::string madeModFolder() { return ORKA_BUILD_DIR + "/app/mods/Kestal"; }

// The sample mod whole in `mod`: its source folder and what the build made of
// it. The programs a test starts from here on read only the copy, not the
// build's content folder, so a file the test leaves out stays out.
inline void copyWholeModInto(const std::filesystem::path& mod, std::error_code& error) {
  namespace fs = std::filesystem;
  const auto copy = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
  fs::create_directories(mod, error);
  if (!error) fs::copy(ORKA_SOURCE_DIR + "/mods/Kestal", mod, copy, error);
  if (!error) fs::copy(madeModFolder(), mod, copy, error);
  // The copy's profiles are the lowest preset's, whatever a client run in the
  // checkout left there: the goldens and the time-bound drawing tests were
  // made with it, and the software renderer of a test machine draws it fastest.
  if (!error) fs::remove_all(mod / "Settings/Profiles", error);
  const fs::path presets = mod / "Settings/Default";
  for (const char* profile : {"Default", "Custom"}) {
    const fs::path folder = mod / "Settings/Profiles" / profile;
    if (error || !fs::create_directories(folder / "Controls", error)) continue;
    for (const char* name : {"Air.con", "Land.con", "Common.con", "Infantry.con"})
      if (!error) fs::copy_file(presets / "Controls" / name, folder / "Controls" / name, error);
    for (const auto& [from, to] : {std::pair{"VideoLow.con", "Video.con"}, std::pair{"VideoLow.con", "VideoCustom.con"},
                                   std::pair{"SoundLow.con", "Sound.con"},
                                   std::pair{"GeneralOptionsLow.con", "GeneralOptions.con"},
                                   std::pair{"SinglePlayerSettings.con", "SinglePlayerSettings.con"}})
      if (!error) fs::copy_file(presets / from, folder / to, error);
    // The tests' clients draw 30 frames a second, as a player caps the
    // software renderer: at the default 100 a client at the front end took
    // two thirds of a core, at 30 a quarter, so on a small machine the
    // programs under test are not starved by each other's frames.
    if (!error) std::ofstream(folder / "Video.con", std::ios::app) << "renderer.lockFps 30\n";
  }
  ::setenv("KESTAL_CONTENT_FOLDER", "", 1);
}

// The empty init script of the sample level that a copy without the level's
// archive carries in its working folder.
inline constexpr const char* c_standInLevelInit = "Kestal/Levels/Harbour/Init.con";

inline bool copyModWithScripts(const TempDir& dir, const std::string& startScript,
                               const std::string& endScript) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path mod = dir.at("mods/Kestal");
  copyWholeModInto(mod, error);
  if (error) return false;
  fs::remove_all(mod / "Archives/Kestal", error);
  // The source mod's logs are not the copy's: a run.sh server of another
  // test may be writing its event log there, and a copy of it would pass
  // for the log of the copy's own server.
  fs::remove_all(mod / "Logs", error);
  fs::create_directories(mod / "Logs", error);
  fs::create_directories(dir.at("ScreenShots"), error);
  // The sample server plays the co-operative mode with bots; the tests on a
  // copy keep the conquest without bots they were written for, unless they
  // ask for the co-operative mode (copyCoopModWithAIScript).
  {
    const fs::path settings = mod / "Settings/ServerSettings.con";
    std::ofstream(settings, std::ios::app) << "game.serverGamePlayMode GPM_CQ\n";
  }
  // Without its level archive the copy serves an empty level: a dedicated
  // server needs the level's init script somewhere, and this one, beside the
  // mod, is hidden by the level's archive once a test puts that in.
  dir.write(c_standInLevelInit, "");
  std::vector<tes2::io::FlatArchiveEntry> entries = {{"Kestal/Game/Startup.con", startScript},
                                                     {"Kestal/Game/End.con", endScript}};
  // The mod's own game scripts go in beside the test's two.
  for (const char* name :
       {"Init.con", "AIDefault.con", "AIBehaviours.con", "MaterialManagerSettings.con", "CampaignMapList.con"}) {
    std::ifstream in(mod / "Game" / name, std::ios::binary);
    entries.push_back({std::string("Kestal/Game/") + name,
                       std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())});
  }
  return tes2::io::writeFlatArchive((mod / "Archives/Kestal/game.tsa").string(), entries, true);
}

// The whole sample mod as the build packed it (its archives and the level's
// pathfinding maps included), without its logs.
inline ::testing::AssertionResult copyWholeMod(const TempDir& dir) {
  namespace fs = std::filesystem;
  std::error_code error;
  copyWholeModInto(dir.at("mods/Kestal"), error);
  if (error) return ::testing::AssertionFailure() << error.message();
  fs::remove_all(dir.at("mods/Kestal/Logs"), error);
  return ::testing::AssertionSuccess();
}

// The copy with its level, the game archive packed with the test's AI script
// in place of the mod's, and the server in the co-operative mode on 127.0.0.1
// with the extra server settings after it.
inline ::testing::AssertionResult copyCoopModWithAIScript(TempDir& dir, const std::string& aiScript,
                                                          const std::string& extraSettings = "") {
  namespace fs = std::filesystem;
  if (!copyModWithScripts(dir, "", "")) return ::testing::AssertionFailure() << "mod copy";
  const std::string game = ORKA_SOURCE_DIR + "/mods/Kestal/Game/";
  std::vector<tes2::io::FlatArchiveEntry> entries = {{"Kestal/Game/Startup.con", ""},
                                                     {"Kestal/Game/End.con", ""},
                                                     {"Kestal/Game/AIDefault.con", aiScript}};
  for (const char* name : {"Init.con", "AIBehaviours.con", "MaterialManagerSettings.con"}) {
    std::ifstream in(game + name, std::ios::binary);
    entries.push_back({std::string("Kestal/Game/") + name,
                       std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())});
  }
  if (!tes2::io::writeFlatArchive(dir.at("mods/Kestal/Archives/Kestal/game.tsa"), entries, true))
    return ::testing::AssertionFailure() << "game archive";
  std::error_code error;
  fs::copy(madeModFolder() + "/Archives/Kestal/Levels", dir.at("mods/Kestal/Archives/Kestal/Levels"),
           fs::copy_options::recursive, error);
  if (error) return ::testing::AssertionFailure() << error.message();
  const std::string settings = "mods/Kestal/Settings/ServerSettings.con";
  dir.write(settings, readWholeFile(dir.at(settings)) + "game.serverIP \"127.0.0.1\"\ngame.serverGamePlayMode GPM_COOP\n" +
                          extraSettings);
  return ::testing::AssertionSuccess();
}

// The sample level's scripts, terrain and lightmaps as one plain folder, for
// a test to pack again (changed, or under another name).
inline ::testing::AssertionResult copySampleLevelFolder(const std::filesystem::path& level) {
  namespace fs = std::filesystem;
  std::error_code error;
  const auto copy = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
  fs::copy(ORKA_SOURCE_DIR + "/mods/Kestal/Levels/Harbour", level, copy, error);
  if (!error) fs::copy(ORKA_BUILD_DIR + "/generated/Levels/Harbour", level, copy, error);
  if (!error) fs::create_directories(level / "ObjectLightmaps", error);
  if (!error)
    fs::copy(ORKA_BUILD_DIR + "/generated/Kestal/Content/Levels/Harbour/ObjectLightmaps", level / "ObjectLightmaps", copy,
             error);
  if (error) return ::testing::AssertionFailure() << error.message();
  return ::testing::AssertionSuccess();
}

inline int countOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace orka::test
