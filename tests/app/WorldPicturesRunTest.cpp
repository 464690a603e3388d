// Pictures of the running client on the sample level: soldiers, vehicles,
// trees and a building placed before a fixed camera by the level's console
// lines, each picture against a golden shot the program made itself, and each
// object shown to be drawn by masking: the same view with the object deleted
// by a console line differs over the object's part of the screen. The
// level's house ahead of the camera shows its object lightmap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/RunDrive.h"
#include "tests/app/SampleLevelArchive.h"
#include "tests/common/BuildPaths.h"

namespace orka::ks {
namespace {

// The camera every view is shot from: the waiting player's, set by the
// level's console line, looking north over the quay.
constexpr const char* c_levelCamera = "512/24/400";
constexpr const char* c_viewCamera = "512/13/436";

struct Placed {
  const char* objectTemplate;
  const char* position;
  const char* rotation;  // empty: as created
  // The part of the 800 x 600 shot the object is drawn in.
  int x0, y0, x1, y1;
};

struct View {
  const char* name;
  std::vector<Placed> objects;
};

// Left and right of the view's centre, a dozen units ahead of the camera.
const std::vector<View>& views() {
  static const std::vector<View> all = {
      {"Soldiers",
       {{"GermanSoldier", "509/10/448", "", 150, 200, 400, 560}, {"USSoldier", "515/10/448", "", 400, 200, 650, 560}}},
      {"Vehicles",
       {{"Jeep", "506/10/452", "90/0/0", 60, 200, 400, 560}, {"Tank", "519/10/454", "90/0/0", 400, 200, 760, 560}}},
      {"TreesAndBuilding",
       {{"Pine", "505/10/450", "", 150, 60, 400, 560}, {"House", "521/10/458", "", 400, 120, 760, 560}}},
  };
  return all;
}

// The level's placing lines for the view; hidden objects are deleted at once
// (the created object is the active one).
std::string placingLines(const View& view, bool hidden) {
  std::string lines;
  for (const Placed& placed : view.objects) {
    lines += std::string("Object.create ") + placed.objectTemplate + "\nObject.absolutePosition " + placed.position + "\n";
    if (*placed.rotation) lines += std::string("Object.rotation ") + placed.rotation + "\n";
    if (hidden) lines += "Object.delete\n";
  }
  return lines;
}

bool havePictureTools() {
  for (const char* tool : {"xvfb-run", "import", "convert", "compare", "xwininfo"})
    if (!haveTool(tool)) return false;
  return true;
}

// A single-player game on the sample level seen from the view's camera, the
// given lines run after the level's placed objects (and init lines, when
// given, after the level's own; a dry basin empties its water); the window's picture
// "shot.ppm" some seconds into the game (further shots, when asked for, in
// "shot2.ppm" and on, the gap apart), the program's output in "out.txt" and
// its exit status in "status.txt".
::testing::AssertionResult runAndShoot(test::TempDir& dir, const std::string& camera, const std::string& lines,
                                       int secondsInGame = 8, const std::string& initLines = "", int shots = 1,
                                       const std::string& gap = "0.7", bool dryBasin = false) {
  if (auto copied = copyModWithLevels(dir, ""); !copied) return copied;
  const std::string init = "mods/Kestal/init.con";
  dir.write(init, test::readWholeFile(dir.at(init)) + "game.useMenu 0\n");
  auto repacked = repackSampleLevel(dir, [&](const std::string& name, std::string text) {
    if (name == "Init.con") {
      for (size_t at = text.find(c_levelCamera); at != std::string::npos;
           at = text.find(c_levelCamera, at + camera.size()))
        text.replace(at, std::string(c_levelCamera).size(), camera);
      const std::string wetLine = "GeometryTemplate.waterLevel 8\n";
      if (dryBasin && text.find(wetLine) != std::string::npos)
        text.replace(text.find(wetLine), wetLine.size(), "GeometryTemplate.waterLevel 0\n");
      text += initLines;
    }
    return name == "StaticObjects.con" ? text + lines : text;
  });
  if (!repacked) return repacked;
  writeShotScript(dir);
  dir.write("drive.sh", "'" + ORKA_KESTAL_PATH + "' +game Kestal >out.txt 2>&1 &\n"
                        "start=$(date +%s)\n"
                        "until grep -q 'Single-player game' out.txt || [ $(( $(date +%s) - start )) -ge 120 ]; do sleep 0.2; done\n"
                        "sleep " + std::to_string(secondsInGame) + "\n"
                        "sh shot.sh shot.ppm\n"
                        "n=2; while [ $n -le " + std::to_string(shots) + " ]; do sleep " + gap +
                        "; sh shot.sh shot$n.ppm; n=$((n + 1)); done\n" +
                        STOP_GAME_LINES);
  if (const int status = runDriveScriptOnXvfb(dir); status != 0)
    return ::testing::AssertionFailure() << "drive script ended with " << status << "\n"
                                         << test::readWholeFile(dir.at("out.txt"));
  return ::testing::AssertionSuccess();
}

// The run's output, with its exit status and sanitizer reports checked.
std::string checkedOutput(const test::TempDir& dir) {
  const std::string out = test::readWholeFile(dir.at("out.txt"));
  EXPECT_EQ(commandOutput("cat '" + dir.at("status.txt") + "'"), "0") << out;
  EXPECT_EQ(test::countOf(out, "Sanitizer"), 0) << out;
  EXPECT_EQ(test::countOf(out, "Single-player game on kestal/levels/Harbour/"), 1) << out;
  return out;
}

// Pixels of the whole picture that may differ from the golden by more than 8 %
// (the physics settles the vehicles).
constexpr int c_goldenDifferingPixels = 6000;
// Pixels of an object's part of the picture that must change when it is deleted.
constexpr int c_maskedDifferingPixels = 150;

// The shot against the golden image "World<name>.png"; with
// KESTAL_WRITE_GOLDEN=1 the shot becomes that golden instead (look at it
// before keeping it), if the test's checks so far hold. A rectangle given as
// "x0,y0 x1,y1" is painted black in the shot first (and so in the golden it
// makes): a part of the view that moves with the clock, not with the game.
void expectMatchesGolden(const std::string& givenShot, const std::string& name, const std::string& out,
                         const std::string& blackedOut = "") {
  std::string shot = givenShot;
  if (!blackedOut.empty()) {
    shot = givenShot + ".blacked.png";
    ASSERT_EQ(std::system(("convert '" + givenShot + "' -fill black -draw 'rectangle " + blackedOut + "' '" + shot +
                           "'")
                              .c_str()),
              0);
  }
  const char* writeGoldenSetting = std::getenv("KESTAL_WRITE_GOLDEN");
  const bool writeGolden = writeGoldenSetting && std::string(writeGoldenSetting) == "1";
  const std::string golden = std::string(ORKA_SOURCE_DIR + "/tests/app/golden/") + name + ".png";
  if (writeGolden) {
    ASSERT_FALSE(::testing::Test::HasFailure()) << "no golden from a shot that fails the checks above";
    std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
    ASSERT_EQ(std::system(("convert '" + shot + "' '" + golden + "'").c_str()), 0);
    GTEST_SKIP() << "wrote " << golden;
  }
  if (!std::filesystem::exists(golden))
    GTEST_SKIP() << "no golden picture yet: run this test with KESTAL_WRITE_GOLDEN=1 to make " << golden;
  // compare prints the count of differing pixels on stderr and exits with 0
  // (alike) or 1 (different); anything else is its own failure.
  const std::string compared =
      commandOutput("compare -metric AE -fuzz 8% '" + shot + "' '" + golden + "' null: 2>&1; echo \" exit $?\"");
  ASSERT_TRUE(!compared.empty() && std::isdigit(static_cast<unsigned char>(compared[0]))) << compared;
  const std::string status = compared.substr(compared.rfind(" exit ") + 6);
  ASSERT_TRUE(status == "0" || status == "1") << compared;
  EXPECT_LT(std::atof(compared.c_str()), c_goldenDifferingPixels) << compared << "\n" << out;
}

// The mean colour of the picture's rectangle [x0, x1) x [y0, y1).
struct Mean {
  double r = 0, g = 0, b = 0;
};
Mean meanOf(const Image& image, int x0, int y0, int x1, int y1) {
  Mean mean;
  double n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = &image.rgb[(size_t(y) * size_t(image.width) + size_t(x)) * 3];
      mean.r += p[0];
      mean.g += p[1];
      mean.b += p[2];
      n += 1;
    }
  if (n > 0) mean = {mean.r / n, mean.g / n, mean.b / n};
  return mean;
}

// The object lightmaps on, as the video options' lightmap switch loads them
// (a game without the menus runs no video options).
constexpr const char* c_lightmapLines = "StandardMesh.loadLightmapPalette\nStandardMesh.reloadLightmaps\n";

// The level's house ahead of the camera (512/10/470, turned a quarter) shows
// its lightmap: its wall facing the camera, in the shade, darkens towards the
// ground, which no light on a flat face does (drawn without the lightmap, or
// washed out white, its rows are alike). Its plaster is not white.
void expectTheHousesLightmap(const Image& shot, const std::string& out) {
  const Mean top = meanOf(shot, 365, 287, 435, 300), bottom = meanOf(shot, 365, 336, 435, 349);
  EXPECT_GT(top.r - bottom.r, 20.0) << top.r << " at the top of the wall, " << bottom.r << " at its foot\n" << out;
  EXPECT_LT(top.r, 230.0) << out;
}

class WorldPictures : public ::testing::TestWithParam<size_t> {};

// With KESTAL_WRITE_GOLDEN=1 the shot becomes the view's golden image (look at
// it before keeping it).
TEST_P(WorldPictures, EachPlacedObjectIsDrawnAndTheViewMatchesItsGolden) {
  if (!havePictureTools()) GTEST_SKIP() << "the X and picture tools are not installed";
  const View& view = views()[GetParam()];
  test::TempDir shown(std::string("run-world-") + view.name);
  test::TempDir hidden(std::string("run-world-hidden-") + view.name);
  ASSERT_TRUE(shown.ok() && hidden.ok());
  // The pines hold still for the golden: their sway would show a new lean each run.
  const std::string still = std::string("treeRenderer.swayEnable 0\n") + c_lightmapLines;
  ASSERT_TRUE(runAndShoot(shown, c_viewCamera, placingLines(view, false) + still));
  const std::string out = checkedOutput(shown);
  ASSERT_TRUE(runAndShoot(hidden, c_viewCamera, placingLines(view, true) + still));
  const std::string hiddenOut = checkedOutput(hidden);
  const Image with = readPpm(shown.at("shot.ppm"));
  const Image without = readPpm(hidden.at("shot.ppm"));
  ASSERT_EQ(with.width, 800) << out;
  ASSERT_EQ(with.height, 600) << out;
  ASSERT_EQ(without.width, 800) << hiddenOut;

  for (const Placed& placed : view.objects) {
    const int differing = differingPixels(with, without, placed.x0, placed.y0, placed.x1, placed.y1);
    EXPECT_GT(differing, c_maskedDifferingPixels) << placed.objectTemplate << " is missing from the picture\n" << out;
  }
  expectTheHousesLightmap(with, out);

  expectMatchesGolden(shown.at("shot.ppm"), std::string("World") + view.name, out);
}

INSTANTIATE_TEST_SUITE_P(SampleLevel, WorldPictures, ::testing::Range<size_t>(0, 3),
                         [](const ::testing::TestParamInfo<size_t>& info) { return views()[info.param].name; });

// A pose of the soldiers: the lower and upper body's animation states.
struct Pose {
  const char* name;
  const char* lower;
  const char* upper;
};

// The soldier of each team, side by side before the camera, in each of five
// poses set by a level line on each: every pose shows, so each picture
// differs from every other over each soldier (a figure frozen in one pose
// would give the same picture five times), and each matches its golden.
// Lying, he lies on the ground. A soldier nobody drives leaves the running
// state for standing at once, so the run is a state of the test's own with
// the run clip held still at its first frame, mid-stride (a clip playing
// would show another stride each run); the chase view's walking test shows
// the clip playing.
// The rows of the placed object's part of the view that differ from the view
// without it (by more than the shading's flicker in a few pixels): how tall
// it stands on the screen.
int figureRows(const Image& with, const Image& without, const Placed& placed) {
  int rows = 0;
  for (int y = placed.y0; y < placed.y1; ++y) rows += differingPixels(with, without, placed.x0, y, placed.x1, y + 1, 8) > 2;
  return rows;
}

TEST(WorldPictures, EachTeamsSoldierShowsEachPose) {
  if (!havePictureTools()) GTEST_SKIP() << "the X and picture tools are not installed";
  const Pose poses[] = {{"Stand", "Lb_Stand", "Ub_StandAim"},
                        {"Crouch", "Lb_Crouch", "Ub_Crouch"},
                        {"Prone", "Lb_Lie", "Ub_Lie"},
                        {"Run", "Lb_RunHeld", "Ub_StandAim"},
                        {"Death", "Lb_DieChestStand", "Ub_DieChestStand"}};
  // Made among the level's placing lines (the level's init runs before the
  // animation states are made anew). No transitions: nothing takes him out
  // of it; played once at no speed, the clip stays on its first frame.
  const std::string heldRun =
      "AnimationStateMachine.createState Lb_RunHeld\n"
      "AnimationStateMachine.addAnimation Animations/Soldier/Run.baf 0 0\n";
  const View& soldiers = views()[0];
  std::vector<Image> shots;
  std::vector<std::string> outs;
  for (const Pose& pose : poses) {
    std::string lines;
    for (const Placed& placed : soldiers.objects)
      lines += std::string("Object.create ") + placed.objectTemplate + "\nObject.absolutePosition " +
               placed.position + "\nObject.setAnimationState 0 " + pose.lower + "\nObject.setAnimationState 1 " +
               pose.upper + "\n";
    test::TempDir dir(std::string("run-world-pose-") + pose.name);
    ASSERT_TRUE(dir.ok());
    ASSERT_TRUE(runAndShoot(dir, c_viewCamera, heldRun + lines));
    outs.push_back(checkedOutput(dir));
    shots.push_back(readPpm(dir.at("shot.ppm")));
    ASSERT_EQ(shots.back().width, 800) << outs.back();
    expectMatchesGolden(dir.at("shot.ppm"), std::string("WorldSoldiers") + pose.name, outs.back());
  }
  // The view without them, for their figures' heights.
  test::TempDir empty("run-world-pose-none");
  ASSERT_TRUE(empty.ok());
  ASSERT_TRUE(runAndShoot(empty, c_viewCamera, ""));
  const std::string emptyOut = checkedOutput(empty);
  const Image none = readPpm(empty.at("shot.ppm"));
  ASSERT_EQ(none.width, 800) << emptyOut;
  for (const Placed& placed : soldiers.objects) {
    const int standing = figureRows(shots[0], none, placed), lying = figureRows(shots[2], none, placed);
    EXPECT_GT(standing, 60) << placed.objectTemplate << "\n" << outs[0];
    EXPECT_GT(lying, 0) << placed.objectTemplate << "\n" << outs[2];
    EXPECT_LT(2 * lying, standing) << placed.objectTemplate << " stands " << standing << " rows tall, lying " << lying;
  }
  for (size_t a = 0; a < shots.size(); ++a)
    for (size_t b = a + 1; b < shots.size(); ++b)
      for (const Placed& placed : soldiers.objects)
        EXPECT_GT(differingPixels(shots[a], shots[b], placed.x0, placed.y0, placed.x1, placed.y1),
                  c_maskedDifferingPixels)
            << placed.objectTemplate << " looks the same " << poses[a].name << " and " << poses[b].name << "\n"
            << outs[b];
}

// The box round the pixels of the window [x0, x1) x [y0, y1) where the two
// pictures differ by more than the shading's flicker: a placed figure and its
// shadow against the view without them. Empty (x1 <= x0) when none differ.
struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
Box differingBox(const Image& a, const Image& b, int x0, int y0, int x1, int y1) {
  Box box{x1, y1, x0, y0};
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (differingPixels(a, b, x, y, x + 1, y + 1, 24) > 0) {
        box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1), std::max(box.y1, y + 1)};
      }
  return box;
}

// A soldier running on the spot (the run clip looping, with no way out of
// it) at 10 and at 40 units before the camera: seen in shots moments apart,
// his legs stand in different poses (a figure frozen in one would give the
// same pixels every time, a box no limbs at all); he stands as tall as a man
// at that distance, and the first shot of each matches its golden (the
// stride it shows varies by the moment, within the tolerance).
struct RunningView {
  const char* golden;
  const char* position;
  int x0, y0, x1, y1;  // the part of the view he is looked for in
  int leastRows;       // how tall he stands, at least
  int leastMoved;      // the pixels of his legs' half that move, at least
};

class RunningSoldier : public ::testing::TestWithParam<RunningView> {};

TEST_P(RunningSoldier, ShowsHisLimbsInTwoPosesWhileHeRuns) {
  if (!havePictureTools()) GTEST_SKIP() << "the X and picture tools are not installed";
  const RunningView& view = GetParam();
  const std::string running = std::string(
                                  "AnimationStateMachine.createState Lb_RunOnTheSpot\n"
                                  "AnimationStateMachine.addAnimation Animations/Soldier/Run.baf 1 1\n"
                                  "Object.create GermanSoldier\nObject.absolutePosition ") +
                              view.position + "\nObject.setAnimationState 0 Lb_RunOnTheSpot\ntreeRenderer.swayEnable 0\n";
  constexpr int c_shots = 4;
  test::TempDir shown(std::string("run-world-running-") + view.golden);
  test::TempDir empty(std::string("run-world-running-none-") + view.golden);
  ASSERT_TRUE(shown.ok() && empty.ok());
  ASSERT_TRUE(runAndShoot(shown, c_viewCamera, running, 8, "", c_shots, "0.2"));
  const std::string out = checkedOutput(shown);
  ASSERT_TRUE(runAndShoot(empty, c_viewCamera, "treeRenderer.swayEnable 0\n"));
  checkedOutput(empty);
  const Image first = readPpm(shown.at("shot.ppm")), none = readPpm(empty.at("shot.ppm"));
  ASSERT_EQ(first.width, 800) << out;
  ASSERT_EQ(none.width, 800) << out;
  const Box box = differingBox(first, none, view.x0, view.y0, view.x1, view.y1);
  const std::string where = "the figure at " + std::to_string(box.x0) + "," + std::to_string(box.y0) + " to " +
                            std::to_string(box.x1) + "," + std::to_string(box.y1) + "\n";
  ASSERT_GT(box.y1 - box.y0, view.leastRows) << where << out;
  // The lower half of the box: his legs and their shadow.
  const int legsTop = (box.y0 + box.y1) / 2;
  int moved = 0;
  for (int a = 1; a <= c_shots; ++a)
    for (int b = a + 1; b <= c_shots; ++b) {
      const auto shot = [&](int n) { return readPpm(shown.at(n == 1 ? "shot.ppm" : "shot" + std::to_string(n) + ".ppm")); };
      moved = std::max(moved, differingPixels(shot(a), shot(b), box.x0, legsTop, box.x1, box.y1, 24));
    }
  EXPECT_GT(moved, view.leastMoved) << where << out;
  expectMatchesGolden(shown.at("shot.ppm"), view.golden, out);
}

INSTANTIATE_TEST_SUITE_P(SampleLevel, RunningSoldier,
                         ::testing::Values(RunningView{"WorldSoldierRunning10", "512/10/446", 250, 150, 600, 580, 80, 150},
                                           RunningView{"WorldSoldierRunning40", "497/10/473", 60, 240, 340, 420, 15, 8}),
                         [](const ::testing::TestParamInfo<RunningView>& info) {
                           return std::string(info.param.golden).substr(std::string("WorldSoldier").size());
                         });

// The mean colour of the pixels of the rectangle where the two pictures
// differ by more than the tolerance on a channel (an object's figure, against
// the view without it), and how many there are.
struct Figure {
  Mean colour;
  int pixels = 0;
};
Figure figureIn(const Image& with, const Image& without, int x0, int y0, int x1, int y1) {
  Figure figure;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const size_t at = (size_t(y) * size_t(with.width) + size_t(x)) * 3;
      bool differs = false;
      for (int c = 0; c < 3; ++c) differs = differs || std::abs(int(with.rgb[at + c]) - int(without.rgb[at + c])) > 24;
      if (!differs) continue;
      figure.colour.r += with.rgb[at];
      figure.colour.g += with.rgb[at + 1];
      figure.colour.b += with.rgb[at + 2];
      ++figure.pixels;
    }
  if (figure.pixels > 0)
    figure.colour = {figure.colour.r / figure.pixels, figure.colour.g / figure.pixels, figure.colour.b / figure.pixels};
  return figure;
}

// A soldier of each team 50 m from the camera, left and right of the house
// ahead: each is drawn (his figure differs from the view without him), and
// his team shows in his colours at that distance, the axis soldier's field
// grey bluer than it is red, the allied soldier's khaki redder than it is
// blue, the two far apart in hue.
TEST(WorldPictures, EachTeamsSoldierShowsHisTeamAtFiftyMetres) {
  if (!havePictureTools()) GTEST_SKIP() << "the X and picture tools are not installed";
  const std::string soldiers = "Object.create GermanSoldier\nObject.absolutePosition 495/10/482\n"
                               "Object.create USSoldier\nObject.absolutePosition 529/10/482\n";
  test::TempDir shown("run-world-teams");
  test::TempDir empty("run-world-teams-none");
  ASSERT_TRUE(shown.ok() && empty.ok());
  ASSERT_TRUE(runAndShoot(shown, c_viewCamera, soldiers + "treeRenderer.swayEnable 0\n"));
  const std::string out = checkedOutput(shown);
  ASSERT_TRUE(runAndShoot(empty, c_viewCamera, "treeRenderer.swayEnable 0\n"));
  checkedOutput(empty);
  const Image with = readPpm(shown.at("shot.ppm")), without = readPpm(empty.at("shot.ppm"));
  ASSERT_EQ(with.width, 800) << out;
  ASSERT_EQ(without.width, 800) << out;
  const Figure axis = figureIn(with, without, 60, 200, 300, 420), allied = figureIn(with, without, 500, 200, 740, 420);
  const std::string seen = "axis " + std::to_string(axis.pixels) + " pixels of " + std::to_string(axis.colour.r) + "/" +
                           std::to_string(axis.colour.g) + "/" + std::to_string(axis.colour.b) + ", allied " +
                           std::to_string(allied.pixels) + " pixels of " + std::to_string(allied.colour.r) + "/" +
                           std::to_string(allied.colour.g) + "/" + std::to_string(allied.colour.b) + "\n";
  EXPECT_GT(axis.pixels, 30) << seen << out;
  EXPECT_GT(allied.pixels, 30) << seen << out;
  EXPECT_GT(axis.colour.b - axis.colour.r, 10.0) << seen;
  EXPECT_GT(allied.colour.r - allied.colour.b, 25.0) << seen;
}

// The most pixels of the rectangle that differ between any two of the run's shots.
int mostMoved(const test::TempDir& dir, int shots, int x0, int y0, int x1, int y1) {
  std::vector<Image> images = {readPpm(dir.at("shot.ppm"))};
  for (int n = 2; n <= shots; ++n) images.push_back(readPpm(dir.at("shot" + std::to_string(n) + ".ppm")));
  int most = 0;
  for (size_t a = 0; a < images.size(); ++a)
    for (size_t b = a + 1; b < images.size(); ++b) {
      const int moved = differingPixels(images[a], images[b], x0, y0, x1, y1);
      if (moved < 0) return -1;
      most = std::max(most, moved);
    }
  return most;
}

// The pines lean in the wind: shots of one pine before the camera, moments
// apart, differ over the tree while its sway runs, and hold still over it
// with the tree renderer's sway switched off by a level line.
TEST(WorldPictures, ThePinesSwayInTheWind) {
  if (!havePictureTools()) GTEST_SKIP() << "the X and picture tools are not installed";
  const std::string pine = "Object.create Pine\nObject.absolutePosition 505/10/450\n";
  constexpr int c_shots = 4;
  test::TempDir swaying("run-world-sway");
  test::TempDir still("run-world-still");
  ASSERT_TRUE(swaying.ok() && still.ok());
  ASSERT_TRUE(runAndShoot(swaying, c_viewCamera, pine, 8, "", c_shots));
  const std::string out = checkedOutput(swaying);
  ASSERT_TRUE(runAndShoot(still, c_viewCamera, pine + "treeRenderer.swayEnable 0\n", 8, "", c_shots));
  const std::string stillOut = checkedOutput(still);
  // The pine's part of the view (as the placed-objects view draws it).
  const int moved = mostMoved(swaying, c_shots, 150, 60, 400, 560);
  const int stillMoved = mostMoved(still, c_shots, 150, 60, 400, 560);
  ASSERT_GE(moved, 0) << out;
  ASSERT_GE(stillMoved, 0) << stillOut;
  EXPECT_GT(moved, 300) << out;
  EXPECT_LT(stillMoved * 5, moved) << stillMoved << " pixels moved without sway\n" << stillOut;
}

// The texture cache emptied by its console command once the level has loaded
// (after the terrain, the sky and the shaders took their textures): the game
// goes on drawing for seconds and ends in order, with no sanitizer report,
// and the ground is still drawn with its green texture.
TEST(WorldPictures, TextureCacheUnloadAllLeavesTheTexturesInUseDrawing) {
  if (!havePictureTools()) GTEST_SKIP() << "the X and picture tools are not installed";
  test::TempDir dir("run-world-unload");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(runAndShoot(dir, c_levelCamera, "textureManager.unloadAll\n", 10));
  const std::string out = checkedOutput(dir);
  EXPECT_EQ(test::countOf(out, "heap-use-after-free"), 0) << out;
  const Image shot = readPpm(dir.at("shot.ppm"));
  ASSERT_EQ(shot.width, 800) << out;
  // The ground below the horizon: the terrain's generated green, not the
  // white of an untextured draw.
  const Mean ground = meanOf(shot, 0, 450, 800, 600);
  EXPECT_GT(ground.g, ground.b + 20) << out;
  EXPECT_LT(ground.r, 230) << out;
}

// The level's water in the basin south of the quay, drawn with its water
// shader and its generated ripple layers: the same view with the basin dry
// differs over it, the water's two pictures two seconds apart differ there
// too (its layers scroll), and the first matches its golden. Every layer
// was found.
TEST(WorldPictures, WaterIsDrawnInTheBasinAndScrolls) {
  if (!havePictureTools()) GTEST_SKIP() << "the X and picture tools are not installed";
  const std::string camera = "512/22/610";
  test::TempDir dir("run-world-water");
  test::TempDir dry("run-world-dry");
  ASSERT_TRUE(dir.ok() && dry.ok());
  ASSERT_TRUE(runAndShoot(dir, camera, "", 8, "", 2, "2"));
  const std::string out = checkedOutput(dir);
  EXPECT_EQ(test::countOf(out, "No shader \"kestal/levels/Harbour/WaterShader/WaterMurren\""), 0) << out;
  EXPECT_EQ(test::countOf(out, "No water texture"), 0) << out;
  EXPECT_EQ(test::countOf(out, "could not be made; its layer keeps"), 0) << out;
  ASSERT_TRUE(runAndShoot(dry, camera, "", 8, "", 1, "0.7", true));
  checkedOutput(dry);
  const Image with = readPpm(dir.at("shot.ppm"));
  const Image later = readPpm(dir.at("shot2.ppm"));
  const Image without = readPpm(dry.at("shot.ppm"));
  ASSERT_EQ(with.width, 800) << out;
  ASSERT_EQ(later.width, 800) << out;
  // The basin lies across the lower middle of the view.
  EXPECT_GT(differingPixels(with, without, 100, 380, 700, 460), 5000) << out;
  EXPECT_GT(differingPixels(with, later, 100, 380, 700, 460), 2000) << out;
  // Water, not black: the basin's middle is lit (the distance's fog greys it).
  const Mean water = meanOf(with, 300, 410, 500, 430);
  EXPECT_GT(water.b, 60) << out;
  EXPECT_GT(water.g, 60) << out;
  // The basin's ripples scroll with the clock, and the shot's moment varies
  // by a second on a loaded machine: the golden holds the view around them.
  expectMatchesGolden(dir.at("shot.ppm"), "WorldWater", out, "0,320 799,445");
}

// A view's objects with shadows switched on by a level line (the game runs
// without menus, so without a video page) and off: the pictures differ over
// the ground beside and before the objects (the sun stands high in the
// north-west, ahead of the camera on its left), the shadowed picture's ground
// is darker on the whole, and it matches its golden.
struct ShadowView {
  size_t view;             // in views()
  const char* golden;
  int shadedPixels;        // at least this many pixels below the horizon differ
  bool standOnTheGround;   // each object's shadow starts at its lowest pixels
};

// Where an object's shadow lies against its foot in its part of the view:
// its figure is the pixels of the picture without shadows far darker than
// the row's ground (the objects are small beside the width of the view), its
// foot the lowest rows of the figure, its shadow the pixels the shadows
// darken.
struct FootAndShadow {
  int footRow = -1;
  double footX = 0;
  int shadowPixels = 0;
  double shadowX = 0, shadowY = 0;
  int gap = 1 << 20;  // from the shadow to the foot, in pixels (the larger of the two axes)
};

int brightness(const Image& image, int x, int y) {
  const uint8_t* p = &image.rgb[(size_t(y) * size_t(image.width) + size_t(x)) * 3];
  return p[0] + p[1] + p[2];
}

FootAndShadow footAndShadow(const Image& with, const Image& without, const Placed& placed) {
  FootAndShadow found;
  constexpr int c_groundTop = 380;  // below the houses and the shadow the one ahead casts
  std::vector<std::pair<int, int>> figure, shadow;
  for (int y = std::max(placed.y0, c_groundTop); y < placed.y1; ++y) {
    double row = 0;
    for (int x = 0; x < without.width; ++x) row += brightness(without, x, y);
    row /= without.width;
    for (int x = placed.x0; x < placed.x1; ++x) {
      const int plain = brightness(without, x, y);
      if (plain < 0.6 * row)
        figure.emplace_back(x, y);
      else if (brightness(with, x, y) < plain - 30)
        shadow.emplace_back(x, y);
    }
  }
  for (const auto& [x, y] : figure) found.footRow = std::max(found.footRow, y);
  std::vector<std::pair<int, int>> foot;
  for (const auto& point : figure)
    if (point.second >= found.footRow - 3) foot.push_back(point);
  for (const auto& point : foot) found.footX += point.first;
  if (!foot.empty()) found.footX /= double(foot.size());
  found.shadowPixels = int(shadow.size());
  for (const auto& [x, y] : shadow) {
    found.shadowX += x;
    found.shadowY += y;
    for (const auto& [fx, fy] : foot) found.gap = std::min(found.gap, std::max(std::abs(x - fx), std::abs(y - fy)));
  }
  if (!shadow.empty()) {
    found.shadowX /= double(shadow.size());
    found.shadowY /= double(shadow.size());
  }
  return found;
}

class WorldShadows : public ::testing::TestWithParam<ShadowView> {};

TEST_P(WorldShadows, ObjectsCastShadowsOnTheGroundWhenShadowsAreOn) {
  if (!havePictureTools()) GTEST_SKIP() << "the X and picture tools are not installed";
  const ShadowView& shadow = GetParam();
  const View& view = views()[shadow.view];
  const std::string placed = placingLines(view, false) + "treeRenderer.swayEnable 0\n";
  test::TempDir lit(std::string("run-world-shadows-") + view.name);
  test::TempDir plain(std::string("run-world-no-shadows-") + view.name);
  ASSERT_TRUE(lit.ok() && plain.ok());
  ASSERT_TRUE(runAndShoot(lit, c_viewCamera, placed + "Shadow.setShadows 1\n"));
  const std::string out = checkedOutput(lit);
  ASSERT_TRUE(runAndShoot(plain, c_viewCamera, placed + "Shadow.setShadows 0\n"));
  const std::string plainOut = checkedOutput(plain);
  const Image with = readPpm(lit.at("shot.ppm"));
  const Image without = readPpm(plain.at("shot.ppm"));
  ASSERT_EQ(with.width, 800) << out;
  ASSERT_EQ(without.width, 800) << plainOut;
  const int shaded = differingPixels(with, without, 0, 200, 800, 600);
  EXPECT_GT(shaded, shadow.shadedPixels) << out;
  // The sky casts nothing: the two pictures are the same scene.
  EXPECT_LT(differingPixels(with, without, 0, 0, 800, 150), 100) << out;
  // A shadow darkens: the shadowed picture's ground is darker on the whole.
  const Mean a = meanOf(with, 0, 300, 800, 600), b = meanOf(without, 0, 300, 800, 600);
  EXPECT_LT(a.r + a.g + a.b, b.r + b.g + b.b) << out;
  // Standing on the ground, a figure's shadow starts at its feet and falls
  // away from the sun: the level's sun is high in the north-west, so the
  // shadow reaches from the feet to the right of the view.
  if (shadow.standOnTheGround) {
    for (const Placed& placed : view.objects) {
      const FootAndShadow f = footAndShadow(with, without, placed);
      const std::string where = std::string(placed.objectTemplate) + ": foot row " + std::to_string(f.footRow) +
                                " at x " + std::to_string(f.footX) + ", " + std::to_string(f.shadowPixels) +
                                " shadow pixels round " + std::to_string(f.shadowX) + "/" + std::to_string(f.shadowY) +
                                ", " + std::to_string(f.gap) + " pixels from the foot";
      ASSERT_GE(f.footRow, 0) << where;
      EXPECT_GT(f.shadowPixels, 50) << where;
      EXPECT_LE(f.gap, 3) << where;
      EXPECT_GT(f.shadowX, f.footX) << where;
    }
  }
  expectMatchesGolden(lit.at("shot.ppm"), shadow.golden, out);
}

// The vehicles' bodies and turret from their shadow meshes; the soldiers
// from their skinned figures, posed as they stand; the house from its shadow
// mesh and the pine from its trunk and leaf cards.
INSTANTIATE_TEST_SUITE_P(SampleLevel, WorldShadows,
                         ::testing::Values(ShadowView{1, "WorldShadows", 2000, false},
                                           ShadowView{0, "WorldSoldierShadows", 300, true},
                                           ShadowView{2, "WorldTreeAndHouseShadows", 2000, false}),
                         [](const ::testing::TestParamInfo<ShadowView>& info) {
                           return std::string(views()[info.param.view].name);
                         });

}  // namespace
}  // namespace orka::ks
