#pragma once
// The sample level's archive packed again into a test's mod copy: its
// scripts (and its water shader and sound scripts) as the test edits them (and files it adds), beside the generated
// height map, textures and object lightmaps of the build.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/iofile/FlatArchiveWriter.h"
#include "tests/common/TempDir.h"
#include "tests/common/BuildPaths.h"

namespace orka::ks {

// edit(name under the level's folder, text) gives each script's new text.
inline ::testing::AssertionResult repackSampleLevel(
    test::TempDir& dir, const std::function<std::string(const std::string&, std::string)>& edit,
    const std::map<std::string, std::string>& added = {}) {
  namespace fs = std::filesystem;
  const std::string prefix = "Kestal/Levels/Harbour/";
  std::vector<tes2::io::FlatArchiveEntry> entries;
  const fs::path scripts = ORKA_SOURCE_DIR + "/mods/Kestal/Levels/Harbour";
  for (const auto& entry : fs::recursive_directory_iterator(scripts)) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".con" && extension != ".tsh" && extension != ".ssc")) continue;
    const std::string name = fs::relative(entry.path(), scripts).generic_string();
    std::string text = test::readWholeFile(entry.path().string());
    entries.push_back({prefix + name, edit(name, text)});
  }
  for (const auto& [name, text] : added) entries.push_back({prefix + name, text});
  const fs::path made = ORKA_BUILD_DIR + "/generated/Levels/Harbour";
  entries.push_back({prefix + "Heightmap.raw", test::readWholeFile((made / "Heightmap.raw").string())});
  for (const auto& entry : fs::directory_iterator(made / "Textures"))
    entries.push_back({prefix + "Textures/" + entry.path().filename().string(), test::readWholeFile(entry.path().string())});
  const fs::path lightmaps = ORKA_BUILD_DIR + "/generated/Kestal/Content/Levels/Harbour/ObjectLightmaps";
  for (const auto& entry : fs::directory_iterator(lightmaps))
    entries.push_back({prefix + "ObjectLightmaps/" + entry.path().filename().string(),
                       test::readWholeFile(entry.path().string())});
  if (!tes2::io::writeFlatArchive(dir.at("mods/Kestal/Archives/Kestal/Levels/Harbour.tsa"), entries, true))
    return ::testing::AssertionFailure() << "level archive";
  return ::testing::AssertionSuccess();
}

// Makes the bots of a test's copy of the level see no farther than 2 units
// (in its "AI/StrategicAreas.con", read after the AI's defaults): they fight
// nobody, so what the test stages is neither shot to pieces nor left by a
// driver who takes cover. True when it was the script to change.
inline bool blindBots(const std::string& name, std::string& text) {
  if (name != "AI/StrategicAreas.con") return false;
  text += "\naiSettings.setViewDistance 2\n";
  return true;
}

// Moves the teams' spawn points in the test copy's level: each pair's
// position text (its first place in the level's static objects) becomes the
// new one. A position the level no longer holds fails the move, so that a
// test never runs unnoticed on the level as it stands. `also`, when given,
// edits the level's other scripts as repackSampleLevel's edit does.
inline ::testing::AssertionResult moveSpawnPoints(
    test::TempDir& dir, std::initializer_list<std::pair<std::string, std::string>> moves,
    const std::function<std::string(const std::string&, std::string)>& also = {}) {
  std::string missing;
  ::testing::AssertionResult packed = repackSampleLevel(dir, [&](const std::string& name, std::string text) {
    if (name != "StaticObjects.con") return also ? also(name, std::move(text)) : text;
    for (const auto& [from, to] : moves)
      if (const size_t at = text.find(from); at != std::string::npos)
        text.replace(at, from.size(), to);
      else
        missing += " " + from;
    return text;
  });
  if (!packed) return packed;
  if (!missing.empty()) return ::testing::AssertionFailure() << "no spawn point at" << missing;
  return ::testing::AssertionSuccess();
}


}  // namespace orka::ks
