// The editor's one-shot modes of the command line in the running program, on
// a test copy of the whole sample mod as the build packed it:
// - +traceTerrainShadows lights every tile of the sample level from its sun
//   (the houses' shadows among the points) and writes the tiles' lightmaps;
// - +mergeTerrainShadows multiplies them into lit copies of the tiles and
//   writes the shadow bits;
// - +restoreFolder writes a folder of the level's archive out as plain files;
// - a value it cannot use, a level whose objects hand out no sample points
//   and a folder outside the game's tree end with the tool modes' status 7.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "tests/app/ModCopy.h"
#include "tests/common/BuildPaths.h"
#include "tests/common/TempDir.h"

namespace orka::ks::toolmodesrun {
namespace {

namespace test = orka::test;
namespace fs = std::filesystem;

const std::string c_level = ORKA_SOURCE_DIR + "/mods/Kestal/Levels/Harbour/";

struct ModeRun {
  int status = -1;
  std::string out;
  bool endedWith(int code) const { return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == code; }
};

// The program with the option text, in the test's folder; its output in out.
ModeRun runKestal(const test::TempDir& dir, const std::string& options) {
  const std::string command = "cd '" + dir.str() + "' && '" + ORKA_KESTAL_PATH +
                              "' +game Kestal " + options + " </dev/null >out.txt 2>&1";
  ModeRun run;
  run.status = std::system(command.c_str());
  run.out = test::readWholeFile(dir.at("out.txt"));
  return run;
}

int filesIn(const std::string& folder, const std::string& ending) {
  int count = 0;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (it->is_regular_file() && it->path().filename().string().ends_with(ending)) ++count;
  return count;
}

TEST(ToolModesRun, TheTerrainIsTracedFromTheSunAndMergedIntoItsTiles) {
  test::TempDir dir("run-tool-terrain");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(test::copyWholeMod(dir));
  const std::string textures = dir.at("kestal/levels/Harbour/Textures");

  const ModeRun trace = runKestal(dir, "+traceTerrainShadows kestal/levels/Harbour/");
  EXPECT_TRUE(trace.endedWith(0)) << trace.status << "\n" << trace.out;
  // 16 tiles of 128 x 128 texels; the houses and the quay's edge shade some of them.
  EXPECT_EQ(test::countOf(trace.out, "RayTracer: terrain traced (track): 262144 points, "), 1) << trace.out;
  EXPECT_EQ(test::countOf(trace.out, " in shadow"), 1) << trace.out;
  EXPECT_EQ(test::countOf(trace.out, "points, 0 in shadow"), 0) << trace.out;
  EXPECT_EQ(filesIn(textures, "_lgt.tga"), 16) << trace.out;
  // An 8-bit palettized Targa of 128 x 128.
  EXPECT_GE(fs::file_size(textures + "/ground01x02_lgt.tga"), 128u * 128u) << trace.out;
  EXPECT_EQ(test::countOf(trace.out, "Sanitizer"), 0) << trace.out;

  const ModeRun merge = runKestal(dir, "+mergeTerrainShadows \"kestal/levels/Harbour/ 2 0.5\"");
  EXPECT_TRUE(merge.endedWith(0)) << merge.status << "\n" << merge.out;
  EXPECT_EQ(test::countOf(merge.out, "mergeTerrainShadows kestal/levels/Harbour/: done"), 1) << merge.out;
  EXPECT_EQ(filesIn(textures + "/Merged", ".tga"), 16) << merge.out;
  EXPECT_TRUE(fs::exists(textures + "/LightmapShadowBits.lsb")) << merge.out;
  EXPECT_EQ(test::countOf(merge.out, "Sanitizer"), 0) << merge.out;

  // Without its two numbers the merge says what it needs and merges nothing.
  fs::remove_all(textures + "/Merged");
  const ModeRun bare = runKestal(dir, "+mergeTerrainShadows kestal/levels/Harbour/");
  EXPECT_TRUE(bare.endedWith(7)) << bare.status << "\n" << bare.out;
  EXPECT_EQ(test::countOf(bare.out, "mergeTerrainShadows: the value is a level folder and two numbers"), 1)
      << bare.out;
  EXPECT_FALSE(fs::exists(textures + "/Merged"));
}

TEST(ToolModesRun, ObjectsWithoutSamplePointsAndAMissingLevelEndWithTheToolStatus) {
  test::TempDir dir("run-tool-objects");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(test::copyWholeMod(dir));
  // The sample houses carry lightmaps, but their meshes come without ".samples" files.
  const ModeRun objects = runKestal(dir, "+traceObjectShadows kestal/levels/Harbour/");
  EXPECT_TRUE(objects.endedWith(7)) << objects.status << "\n" << objects.out;
  EXPECT_EQ(test::countOf(objects.out, "has a lightmap but no sample points"), 3) << objects.out;
  EXPECT_EQ(test::countOf(objects.out, "Error: RayTracer: no object of the level hands out sample points to trace"), 1)
      << objects.out;

  const ModeRun missing = runKestal(dir, "+traceTerrainShadows kestal/levels/NoSuchLevel/");
  EXPECT_TRUE(missing.endedWith(7)) << missing.status << "\n" << missing.out;
  EXPECT_GE(test::countOf(missing.out, "traceTerrainShadows: no level at kestal/levels/NoSuchLevel/"), 1)
      << missing.out;
  EXPECT_EQ(test::countOf(missing.out, "Sanitizer"), 0) << missing.out;
}

TEST(ToolModesRun, AFolderOfTheLevelsArchiveIsRestoredAsPlainFiles) {
  test::TempDir dir("run-tool-restore");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(test::copyWholeMod(dir));
  ASSERT_FALSE(fs::exists(dir.at("kestal/levels/Harbour/objects")));
  const ModeRun restore = runKestal(dir, "+restoreFolder kestal/levels/Harbour/objects");
  EXPECT_TRUE(restore.endedWith(0)) << restore.status << "\n" << restore.out;
  // Every file of the level's objects folder is in its archive: scripts and sound scripts.
  size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(c_level + "objects")) files += entry.is_regular_file();
  EXPECT_EQ(test::countOf(restore.out, "restoreFolder kestal/levels/Harbour/objects: " + std::to_string(files) +
                                           " files restored, 0 failed"),
            1)
      << restore.out;
  for (const char* name : {"Crates.con", "Vehicles.con", "ai/Templates.con"})
    EXPECT_EQ(test::readWholeFile(dir.at(std::string("kestal/levels/Harbour/objects/") + name)),
              test::readWholeFile(c_level + "objects/" + name))
        << name;

  // A folder that leaves the game's tree is refused before anything is read.
  const ModeRun outside = runKestal(dir, "+restoreFolder ../etc");
  EXPECT_TRUE(outside.endedWith(7)) << outside.status << "\n" << outside.out;
  EXPECT_GE(test::countOf(outside.out, "restoreFolder: refused folder \"../etc\""), 1) << outside.out;
}

}  // namespace
}  // namespace orka::ks::toolmodesrun
