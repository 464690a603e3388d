#pragma once
// What the program tests share: a drive script run on a virtual X server
// (keys and clicks through xdotool, shots of the window), the test copy of
// the sample mod with its level, and the state reports the program writes on
// SIGUSR1.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/DedicatedServerProcess.h"
#include "tests/app/ModCopy.h"
#include "tests/common/TempDir.h"
#include "tests/common/BuildPaths.h"

namespace orka::ks {

inline bool haveTool(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

inline std::string commandOutput(const std::string& command) {
  std::string text;
  if (FILE* out = ::popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, out)) text += buffer;
    ::pclose(out);
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// The end of a drive script: SIGTERM to the game it started, SIGKILL when it
// still runs a minute later (its status then tells), the status in "status.txt".
// A restarting game leaves "-1" in its pid file, which kill would read as every
// process of the user: only a plain pid above 1 is taken from the file.
#define STOP_GAME_LINES \
  "game=$!\n"                                                                                          \
  "p=$(head -1 Kestal.pid 2>/dev/null)\n"                                                             \
  "case $p in ''|*[!0-9]*|0|1) p=$game;; esac\n"                                                      \
  "kill -TERM $p\n"                                                                                   \
  "i=0; while kill -0 $game 2>/dev/null && [ $i -lt 600 ]; do sleep 0.1; i=$((i + 1)); done\n"        \
  "kill -0 $game 2>/dev/null && kill -KILL $game\n"                                                   \
  "wait $game\n"                                                                                      \
  "echo $? >status.txt\n"

// How a drive runs: the virtual screen; whether the program runs unattended
// (the silent sound driver, error reports to stderr) or as a player starts
// it, with the sound output the machine has and its error boxes on the
// screen; drives run at once take different display numbers by their offset.
// A drive still running after its limit is ended with everything it started,
// so that its test fails with what the programs wrote rather than being
// killed by the test's own time-out with nothing said (the limit stays under
// the program tests' time-out of 15 minutes).
struct DriveRun {
  std::string screen = "1024x768x24";
  bool unattended = true;
  int displayOffset = 0;
  int limitSeconds = 780;
};

// Ends with SIGKILL every process whose environment holds the line (the
// drive's mark): what a drive started and left running, even in a process
// group or session of its own, would otherwise play on past its test.
inline void killMarkedProcesses(const std::string& mark) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(name));
    if (pid == ::getpid()) continue;
    std::ifstream file(entry.path() / "environ", std::ios::binary);
    const std::string environment((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    size_t at = 0;
    for (size_t end; (end = environment.find('\0', at)) != std::string::npos; at = end + 1)
      if (environment.compare(at, end - at, mark) == 0) {
        ::kill(pid, SIGKILL);
        break;
      }
  }
}

// Runs the folder's "drive.sh" on a virtual display; the shell's status.
inline int runDriveScriptOnXvfb(const orka::test::TempDir& dir, const DriveRun& run) {
  // Marks what the drive starts, so that nothing of it outlives the drive.
  const std::string mark = "KESTAL_TEST_DRIVE=" + dir.str();
  const std::string environment =
      run.unattended
          // Nobody clicks an error box here: reports go to stderr.
          ? "ALSOFT_DRIVERS=null KESTAL_ERROR_REPORTS=stderr "
          // Nothing the tests' environment sets stands between the player and his program.
          : "env -u ALSOFT_DRIVERS -u KESTAL_ERROR_REPORTS ";
  const std::string command = "cd '" + dir.str() + "' && " + environment + "KESTAL_TEST_DRIVE='" + dir.str() + "' " +
                              "LP_NUM_THREADS=0 "
                              // The GL driver and SDL's session bus client keep memory of their own;
                              // the leak check's tracer misreads the GL driver's dynamic thread-local
                              // blocks under some layouts and crashes, so it leaves them out.
                              "LSAN_OPTIONS=suppressions=" + ORKA_SOURCE_DIR + "/tests/platform/d3d8/gl/lsan.supp"
                              ":intercept_tls_get_addr=0 "
                              // Program tests run side by side: each looks for a free
                              // display from a number of its own, not all from 99.
                              "timeout -k 10 " + std::to_string(run.limitSeconds) + " "
                              "xvfb-run -a -n " + std::to_string(100 + (::getpid() + 450 * run.displayOffset) % 900) +
                              " -s '-screen 0 " + run.screen + "' -e xvfb.txt "
                              "sh drive.sh >/dev/null 2>&1";
  // LeakSanitizer's own tracer can crash while it stops the program's threads
  // at exit ("Tracer caught signal"). That says nothing of the program, so
  // such a drive is made again, twice at most (a loaded machine can see it
  // twice in a row).
  int status = 0;
  for (int attempt = 0; attempt < 3; ++attempt) {
    status = std::system(command.c_str());
    if (orka::test::readWholeFile(dir.at("out.txt")).find("Tracer caught signal") == std::string::npos) break;
  }
  killMarkedProcesses(mark);
  // A program that found no display to open: what the virtual display's
  // server said goes into the test's output.
  if (orka::test::readWholeFile(dir.at("out.txt")).find("No window: ") != std::string::npos)
    std::printf("The virtual display's server wrote:\n%s\n", orka::test::readWholeFile(dir.at("xvfb.txt")).c_str());
  return status;
}

inline int runDriveScriptOnXvfb(const orka::test::TempDir& dir, const std::string& screen = "1024x768x24") {
  return runDriveScriptOnXvfb(dir, DriveRun{screen});
}

// Reads a binary "P6" image of 8-bit channels; empty when it is not one.
struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
};

inline Image readPpm(const std::string& file) {
  Image image;
  std::ifstream in(file, std::ios::binary);
  std::string magic;
  int depth = 0;
  if (!(in >> magic >> image.width >> image.height >> depth) || magic != "P6" || depth != 255) return {};
  in.get();
  image.rgb.resize(size_t(image.width) * size_t(image.height) * 3);
  if (!in.read(reinterpret_cast<char*>(image.rgb.data()), std::streamsize(image.rgb.size()))) return {};
  return image;
}

// A test copy of the sample mod with the level's own archive (which the copy
// leaves out) whose init script, run before the start, turns the menus off.
inline ::testing::AssertionResult copyModWithLevels(orka::test::TempDir& dir, const std::string& startScript) {
  if (!orka::test::copyModWithScripts(dir, startScript, "")) return ::testing::AssertionFailure() << "mod copy";
  std::error_code error;
  std::filesystem::copy(orka::test::madeModFolder() + "/Archives/Kestal/Levels",
                        dir.at("mods/Kestal/Archives/Kestal/Levels"), std::filesystem::copy_options::recursive, error);
  if (error) return ::testing::AssertionFailure() << error.message();
  return ::testing::AssertionSuccess();
}

// "shot.sh <file>": the window's 800 x 600 rectangle on the root, as xwininfo lists it.
inline void writeShotScript(const orka::test::TempDir& dir) {
  dir.write("shot.sh",
            "at=$(xwininfo -root -tree | grep -o '800x600+[-0-9]*+[-0-9]*  *+[-0-9]*+[-0-9]*' | head -1 | awk '{print $2}')\n"
            "import -window root -crop 800x600${at:-+0+0} +repage -depth 8 \"$1\"\n");
}

// Asks the running program for its state report (SIGUSR1). While the program
// restarts itself its pid file holds "-1", and "kill -USR1 -1" would reach
// every process of the user: only a plain process id is signalled.
#define SIGNAL_REPORT \
  "kp=$(head -1 Kestal.pid 2>/dev/null); case $kp in ''|*[!0-9]*|0|1) ;; *) kill -USR1 $kp;; esac"

// A click held for a few frames.
#define HOLD_OK "xdotool mousedown 1; sleep 0.15; xdotool mouseup 1"
// The in-game menu key, the spawn screen's done key.
#define HOLD_DONE "xdotool keydown p; sleep 0.15; xdotool keyup p"

// "point <x> <y>": the mouse moved over the window's pixel (x, y) through the
// X server; "press '" HOLD_OK "'" then clicks there.
inline constexpr const char* c_pointFunction =
    "point() {\n"
    "  at=$(xwininfo -root -tree | grep -o '800x600+[-0-9]*+[-0-9]*  *+[-0-9]*+[-0-9]*' | head -1 | awk '{print $2}')\n"
    "  ox=$(echo \"$at\" | cut -d+ -f2); oy=$(echo \"$at\" | cut -d+ -f3)\n"
    "  xdotool mousemove $((ox + $1)) $((oy + $2)); sleep 0.5\n"
    "}\n";

// "clickShown <x> <y>": a click at the window's pixel, then a wait (at most
// 9 s) for the window to change: a loaded machine can take a second a frame,
// and the next click must not come before this one's release.
inline constexpr const char* c_clickShownFunction =
    "clickShown() {\n"
    "  point $1 $2; sh shot.sh before.ppm; " HOLD_OK "; i=0\n"
    "  while [ $i -lt 30 ]; do sleep 0.3; sh shot.sh after.ppm; cmp -s before.ppm after.ppm && i=$((i + 1)) || break; done\n"
    "  sleep 0.5\n"
    "}\n";

// "drawn.py <picture> <x0> <y0> <x1> <y1> lines|words": the text drawn in
// that rectangle of a P6 picture, read from its pixels alone (what differs
// from the front end's background): one "cx cy left top right bottom" a line
// of text, or a word with "words" (a gap of 6 pixels or more between glyphs).
inline constexpr const char* c_drawnTextScript = R"(import sys
data = open(sys.argv[1], 'rb').read()
fields, at = [], 0
while len(fields) < 4:
    while data[at:at + 1].isspace(): at += 1
    start = at
    while not data[at:at + 1].isspace(): at += 1
    fields.append(data[start:at])
w, rgb = int(fields[1]), data[at + 1:]
x0, y0, x1, y1 = map(int, sys.argv[2:6])
def ink(x, y):
    p = (y * w + x) * 3
    return max(abs(rgb[p] - 51), abs(rgb[p + 1] - 102), abs(rgb[p + 2] - 153)) > 80
def runs(values, gap):
    out, start, last = [], None, None
    for v in values:
        if start is not None and v - last > gap: out.append((start, last)); start = None
        if start is None: start = v
        last = v
    if start is not None: out.append((start, last))
    return out
for top, bottom in runs([y for y in range(y0, y1) if any(ink(x, y) for x in range(x0, x1))], 3):
    columns = [x for x in range(x0, x1) if any(ink(x, y) for y in range(top, bottom + 1))]
    for left, right in runs(columns, 5) if sys.argv[6] == 'words' else [(columns[0], columns[-1])]:
        print((left + right) // 2, (top + bottom) // 2, left, top, right, bottom)
)";

// What an error box says first; the program logs it before it shows the box.
inline constexpr const char* c_boxText = "Debug assertion failed!";

// Notes every error box ("Kestal Error") the window tree shows into
// "boxes.txt" while the drive runs (started before the program, so that `$!` stays the program's).
inline constexpr const char* c_boxWatchLines =
    "( while [ ! -e watch.end ]; do xwininfo -root -tree 2>/dev/null | grep 'Kestal Error' >>boxes.txt; sleep 1; done ) &\n"
    "watcher=$!\n";
inline constexpr const char* c_boxWatchEndLines = "touch watch.end; wait $watcher\n";

// The program's logs in the folder, all of them.
inline std::string logsOf(const orka::test::TempDir& dir) {
  std::string text;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(dir.at("mods/Kestal/Logs"), error))
    text += orka::test::readWholeFile(entry.path().string());
  return text;
}

// No box opened: none in the window tree, no report in the logs.
inline void expectNoErrorBox(const orka::test::TempDir& dir, const std::string& context) {
  EXPECT_EQ(orka::test::readWholeFile(dir.at("boxes.txt")), "") << context;
  const std::string logs = logsOf(dir);
  EXPECT_EQ(orka::test::countOf(logs, c_boxText), 0) << logs << context;
}

// Pixels of the two images' rectangle [x0, x1) x [y0, y1) that differ.
inline int differingPixels(const Image& a, const Image& b, int x0, int y0, int x1, int y1, int tolerance = 0) {
  if (a.width != b.width || a.height != b.height || a.rgb.empty()) return -1;
  int differing = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const size_t at = (size_t(y) * size_t(a.width) + size_t(x)) * 3;
      int most = 0;
      for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(int(a.rgb[at + c]) - int(b.rgb[at + c])));
      differing += most > tolerance ? 1 : 0;
    }
  return differing;
}

// A part of the 800 x 600 shot a player reads, and the least number of its
// pixels that must stand out from the part's mean colour (a text, a bar, a
// picture drawn there; a bare view of the level is even).
struct ReadRegion {
  const char* name;
  int x0, y0, x1, y1;
  int least;
};

// The shot against the golden "tests/app/golden/<name>.png" over the parts a
// player reads (the level behind them moves: soldiers, the sun on the water),
// each compared on its own. With KESTAL_WRITE_GOLDEN=1 the shot becomes the
// golden instead (look at it before keeping it). A region fails when more than
// its differing share of pixels differ by over 12 %.
inline void expectPageMatchesGolden(const std::string& shot, const std::string& name,
                                    const std::vector<ReadRegion>& regions, float differingShare = 0.15f) {
  const char* writeGoldenSetting = std::getenv("KESTAL_WRITE_GOLDEN");
  const bool writeGolden = writeGoldenSetting && std::string(writeGoldenSetting) == "1";
  const std::string golden = ORKA_SOURCE_DIR + "/tests/app/golden/" + name + ".png";
  if (writeGolden) {
    ASSERT_FALSE(::testing::Test::HasFailure()) << "no golden from a shot that fails the checks above";
    ASSERT_EQ(std::system(("convert '" + shot + "' '" + golden + "'").c_str()), 0);
    return;
  }
  if (!std::filesystem::exists(golden)) {
    ADD_FAILURE() << "no golden picture " << golden << ": run this test with KESTAL_WRITE_GOLDEN=1 to make it";
    return;
  }
  for (const ReadRegion& region : regions) {
    const std::string crop = std::to_string(region.x1 - region.x0) + "x" + std::to_string(region.y1 - region.y0) +
                             "+" + std::to_string(region.x0) + "+" + std::to_string(region.y0);
    // compare prints the count of differing pixels on stderr and exits with
    // 0 (alike) or 1 (different); anything else is its own failure.
    const std::string a = shot + ".part.png", b = shot + ".golden.png";
    const std::string compared = commandOutput("convert '" + shot + "' -crop " + crop + " +repage '" + a +
                                               "' && convert '" + golden + "' -crop " + crop + " +repage '" + b +
                                               "' && compare -metric AE -fuzz 12% '" + a + "' '" + b +
                                               "' null: 2>&1; echo \" exit $?\"");
    ASSERT_TRUE(!compared.empty() && std::isdigit(static_cast<unsigned char>(compared[0]))) << compared;
    const std::string status = compared.substr(compared.rfind(" exit ") + 6);
    ASSERT_TRUE(status == "0" || status == "1") << compared;
    const int area = (region.x1 - region.x0) * (region.y1 - region.y0);
    EXPECT_LT(std::atof(compared.c_str()), area * differingShare) << name << ": the " << region.name << " differs from "
                                                         << golden << ": " << compared;
  }
}

// A key held for a few frames as a player's is, then a pause for the menus to follow.
inline constexpr const char* c_keyFunction = "key() { xdotool keydown $1; sleep 0.25; xdotool keyup $1; sleep 0.6; }\n";

// The "State <name> <values>" lines of each report a game program wrote on
// SIGUSR1, in order: name -> the values of each report.
inline std::map<std::string, std::vector<std::string>> reportedStates(const std::string& out) {
  std::map<std::string, std::vector<std::string>> states;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("State ", 0) != 0 || line == "State begin" || line == "State end") continue;
    const size_t space = line.find(' ', 6);
    states[line.substr(6, space - 6)].push_back(space == std::string::npos ? "" : line.substr(space + 1));
  }
  return states;
}

// The front end as the sample mod's main page draws it.
inline constexpr const char* c_frontEndBackground = "srgb(51,102,153)";

// How long the front end may take to come up: a sanitized start on a loaded
// two-core machine takes half a minute and more.
inline constexpr int c_frontEndSeconds = 90;

// "report <n>": asks the running program for a report, then waits until <n>
// reports are out. A program still loading its level answers when the load
// is done, which on a loaded machine takes as long as the front end's start.
inline const std::string c_reportFunction =
    "report() { " SIGNAL_REPORT "\n"
    "  i=0; until [ $(grep -c '^State end' out.txt) -ge $1 ] || [ $i -ge " +
    std::to_string(10 * c_frontEndSeconds) + " ]; do sleep 0.1; i=$((i + 1)); done; }\n";

// "reach <pattern> <name>": reports until the newest one has a line matching
// the pattern (at most 120), that report's State lines left in <name>.txt.
inline const std::string c_reachFunction =
    "last() { awk '/^State begin/{b=\"\"} /^State /{b=b $0 \"\\n\"} END{printf \"%s\", b}' out.txt; }\n"
    "reach() { i=0; while [ $i -lt 120 ]; do report $(( $(grep -c '^State end' out.txt) + 1 ))\n"
    "  last >$2.txt; grep -q \"$1\" $2.txt && return; sleep 1; i=$((i + 1)); done; }\n";

// "pointShown <x> <y>": "point", then reports until the menus' pointer is
// drawn there, the mouse moved off and back again while it is not (at most
// five times; false then), as a player moves his mouse until the pointer is
// on the entry. A single jump of the mouse in the front end's first frames,
// before the program's input has the mouse over its window, leaves the menus'
// pointer where it was drawn (462, 334) until the mouse moves again: the
// front end's first click then chose the entry there, "Custom game", whose
// activation restarted the program (one drive in 36; in 7 of 44 the first
// report found the pointer there).
inline const std::string c_pointShownFunction =
    "pointShown() { n=0; point $1 $2\n"
    "  while [ $n -lt 5 ]; do report $(( $(grep -c '^State end' out.txt) + 1 ))\n"
    "    last | grep '^State menuPointer' >>pointer.txt; grep -q \"^State menuPointer $1 $2\\$\" pointer.txt && return 0\n"
    "    xdotool mousemove_relative -- 9 9; sleep 0.3; point $1 $2; n=$((n + 1)); done; return 1; }\n";

// "spawnDot": waits for the spawn screen, then for its map to hold still (the
// map grows from the minimap's corner, and a dot read meanwhile is where it
// was drawn then): "dot" holds the first group's "State spawnGroupDot" line.
inline const std::string c_spawnDotFunction =
    "spawnDot() { reach '^State spawnGroupDot' screen; dot=$(grep '^State spawnGroupDot' screen.txt | head -1)\n"
    "  n=0; while [ $n -lt 30 ]; do sleep 0.5; reach '^State spawnGroupDot' screen\n"
    "    now=$(grep '^State spawnGroupDot' screen.txt | head -1); [ \"$now\" = \"$dot\" ] && return\n"
    "    dot=$now; n=$((n + 1)); done; }\n";

// From a level's briefing on the loading screen to a soldier in play: a
// click leaves the briefing for the spawn screen, whose first group's dot and
// the done key spawn the player ("briefing.txt", "screen.txt" and
// "spawned.txt" keep the reports of each stage). Needs c_pointFunction,
// c_reachFunction and c_spawnDotFunction.
inline constexpr const char* c_briefingToSpawnedLines =
    "reach '^State loadState 5' briefing\n"
    "point 400 300; " HOLD_OK "\n"
    "spawnDot\n"
    "point $(echo $dot | cut -d' ' -f4) $(echo $dot | cut -d' ' -f5); " HOLD_OK "; sleep 1; " HOLD_DONE "\n"
    "reach 'alive 1' spawned\n";

// The drive script's start: the program, then shots into "front.ppm" until the
// front end's background fills two corners (at most c_frontEndSeconds, the
// seconds taken into "front-seconds.txt").
inline std::string startAndWaitForTheFrontEnd(const std::string& program = ORKA_KESTAL_PATH) {
  return "'" + program + "' +game Kestal >out.txt 2>&1 &\n"
                     "start=$(date +%s)\n"
                     "while [ $(( $(date +%s) - start )) -lt " + std::to_string(c_frontEndSeconds) + " ]; do\n"
                     "  sh shot.sh front.ppm\n"
                     "  [ \"$(convert front.ppm -format '%[pixel:p{1,1}]' info:)\" = '" +
         c_frontEndBackground + "' ] && [ \"$(convert front.ppm -format '%[pixel:p{798,598}]' info:)\" = '" +
         c_frontEndBackground +
         "' ] && break\n"
         "  sleep 0.5\n"
         "done\n"
         "echo $(( $(date +%s) - start )) >front-seconds.txt\n";
}

// The program started on the profile's saved skirmish, as the front end's
// restart starts it, its output in the file; then a wait (at most 900 looks
// 0.2 s apart) for its game.
inline std::string continueSkirmishLines(const std::string& out = "out.txt") {
  return "'" + ORKA_KESTAL_PATH + "' +game Kestal +restart 1 +continueSkirmish 1 >" + out + " 2>&1 &\n"
         "i=0; until grep -q 'Single-player game' " + out + " || [ $i -ge 900 ]; do sleep 0.2; i=$((i + 1)); done\n";
}

// "untilMain" waits (at most 12 s) for the main page's title row as
// "front.ppm" shows it, "untilPage" for another title there; each fails when
// its time runs out. A loaded machine may take seconds to follow a press.
inline constexpr const char* c_untilFunctions =
    "left() { convert \"$1\" -crop 800x30+0+45 +repage \"$2\"; }\n"
    "until_() { i=0; while [ $i -lt 40 ]; do sh shot.sh now.ppm; left now.ppm now-left.ppm\n"
    "  if cmp -s now-left.ppm front-left.ppm; then [ $1 = main ] && return 0; else [ $1 = page ] && return 0; fi\n"
    "  sleep 0.3; i=$((i + 1)); done; return 1; }\n"
    "untilMain() { until_ main; }\n"
    "untilPage() { until_ page && sleep 0.5; }\n";

// The front end's drive up to its main page, whose title row "front-left.ppm"
// holds for "untilPage" and "untilMain" ("key", "point" and "clickShown"
// defined); then the steps.
inline std::string startOnTheMainPage(const std::string& program = ORKA_KESTAL_PATH) {
  return startAndWaitForTheFrontEnd(program) + c_untilFunctions + c_keyFunction + c_pointFunction + c_clickShownFunction +
         "sleep 4; sh shot.sh front.ppm; left front.ppm front-left.ppm\n";
}

inline std::string frontEndDrive(const std::string& steps, const std::string& program = ORKA_KESTAL_PATH) {
  return startOnTheMainPage(program) + steps;
}

// The program run from a folder of its own, so its plug-ins are read from
// there: the LAN browser's status broadcast and the master server on
// 127.0.0.1, never a network outside this machine. Its path; empty on failure.
inline std::string programInItsOwnFolder(orka::test::TempDir& dir) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::create_directories(dir.at("game/MultiplayerServers"), error);
  const std::string program = dir.at("game/Kestal");
  fs::create_hard_link(ORKA_KESTAL_PATH, program, error);
  if (error) fs::copy_file(ORKA_KESTAL_PATH, program, error);
  if (error) return {};
  const std::string built = ORKA_BUILD_DIR + "/app/MultiplayerServers/";
  for (const char* name : {"Pellorin.so", "Quorvel.so", "Tivvane.so", "GameSpyKeyMap.ini"}) {
    fs::copy_file(built + name, dir.at(std::string("game/MultiplayerServers/") + name), error);
    if (error) return {};
  }
  dir.write("game/MultiplayerServers/Matchmaking.ini",
            orka::test::readWholeFile(built + "Matchmaking.ini") + "masterServer=127.0.0.1\nlanDiscovery=127.0.0.1\n");
  return program;
}

// A front-end test's folder: the test copy of the mod with its level, the
// program in a folder of its own and the shot script; the program's path,
// empty on failure.
inline std::string frontEndFolder(orka::test::TempDir& dir) {
  if (!dir.ok() || !copyModWithLevels(dir, "")) return {};
  const std::string program = programInItsOwnFolder(dir);
  if (!program.empty()) writeShotScript(dir);
  return program;
}

// Whether something accepts TCP connections on the loopback port.
inline bool tcpConnects(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool taken = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return taken;
}

// Whether `ss -uln` lists a socket on the UDP port.
inline bool udpPortListed(int port) {
  return commandOutput("ss -Huln 'sport = :" + std::to_string(port) + "'").find(":" + std::to_string(port)) !=
         std::string::npos;
}

// A game port of a test's own: the usual one is often another program's
// on a machine that runs tests side by side.
inline int freeGamePort() {
  for (int port = 14600 + ::getpid() % 200; port < 15000; ++port)
    if (!udpPortListed(port) && !udpPortListed(port + 1)) return port;
  return 0;
}

// The dedicated server of a test with players at a game port of its own, on
// the sample levels copied into the folder, its settings' extra lines after
// the port's: "" once it serves, "taken" when another program took the port
// meanwhile, else what it wrote.
inline std::string serveOnPort(orka::test::TempDir& dir, orka::test::ServerProcess& server, int port,
                               const std::string& settingLines, const std::string& autoexecLines = "") {
  if (!copyModWithLevels(dir, "")) return "the mod was not copied";
  if (!autoexecLines.empty()) dir.write("mods/Kestal/Settings/ServerAutoexec.con", autoexecLines);
  const std::string settings = "mods/Kestal/Settings/ServerSettings.con";
  dir.write(settings, orka::test::readWholeFile(dir.at(settings)) + "game.serverIP \"127.0.0.1\"\ngame.serverPort " +
                          std::to_string(port) + "\ngame.serverSpawnTime 1\n" + settingLines);
  server.pid = orka::test::startDedicatedServer(dir, dir.at("out.txt"));
  if (server.pid <= 0) return "the server did not start";
  std::string out;
  for (int i = 0; i < 900; ++i) {
    out = orka::test::readWholeFile(dir.at("out.txt"));
    if (out.find("Server game on") != std::string::npos) return "";
    if (out.find("Couldn't start the server") != std::string::npos) return "taken";
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return out.empty() ? "nothing" : out;
}

// Waits up to the time for the child to end; its wait status, or -1 when it still runs.
inline int waitForChild(pid_t child, std::chrono::milliseconds limit) {
  const auto start = std::chrono::steady_clock::now();
  do {
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) == child) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() - start < limit);
  return -1;
}

// An operator's line to the remote console on 4711 (user "u", password "p"),
// as an operator's script sends it: the login answer, "sent", then each line
// the console answers.
inline constexpr const char* c_remoteConsoleLineScript = R"(import socket, struct, sys
s = socket.create_connection(("127.0.0.1", 4711), timeout=30)
def take(n):
    b = b""
    while len(b) < n:
        part = s.recv(n - len(b))
        if not part: raise SystemExit("closed")
        b += part
    return b
c = take(10)
def cred(t):
    return struct.pack("<I", len(t)) + bytes(x ^ c[i % 10] for i, x in enumerate(t))
s.sendall(cred(b"u") + cred(b"p"))
print("login", take(1)[0])
lines = [b"ConsoleMessage 0", sys.argv[1].encode()]
s.sendall(struct.pack("<I", len(lines)) + b"".join(struct.pack("<I", len(x)) + x for x in lines))
print("sent")
s.settimeout(5)
try:
    for _ in range(struct.unpack("<I", take(4))[0]):
        print("line", take(struct.unpack("<I", take(4))[0])[:-1].decode())
except OSError:
    print("no answer")
)";

// After "Client game on": clicks the briefing away and waits up to 10 s for
// the spawn screen, clicking again while it has not opened (12 clicks at
// most; "b" counts them): a click while the level still loads is lost.
// Needs "point" (c_pointFunction).
#define CLICK_BRIEFING_UNTIL_SPAWN_SCREEN                                                                   \
  "b=0; until grep -q 'Spawn screen opened' out.txt || [ $b -ge 12 ] || ! alive; do\n"                     \
  "  sleep 1; point 400 300; " HOLD_OK "; b=$((b + 1)); i=0\n"                                               \
  "  until grep -q 'Spawn screen opened' out.txt || [ $i -ge 50 ] || ! alive; do sleep 0.2; i=$((i + 1)); done; done\n"

// "step <text>" notes the drive's seconds since its start in "steps.txt";
// "alive" tells whether the program the drive started ("game", once set) still
// runs with no error box in its way (one the box watcher of a drive noted in
// "boxes.txt" stops it until clicked); "report" asks the program for a report and waits (at most 30 s, and
// not past the program's end) for it; "lastDot" is the last report's first
// spawn group dot.
inline constexpr const char* c_stepAndReportFunctions =
    "start=$(date +%s); step() { echo \"$(( $(date +%s) - start )) $1\" >>steps.txt; }\n"
    "alive() { [ ! -s boxes.txt ] && { [ -z \"$game\" ] || kill -0 $game 2>/dev/null; }; }\n"
    "report() { n=$(grep -c '^State end' out.txt); " SIGNAL_REPORT "; r=0\n"
    "  while [ $(grep -c '^State end' out.txt) -le $n ] && [ $r -lt 150 ] && alive; do sleep 0.2; r=$((r + 1)); done; }\n"
    "lastDot() { awk '/^State begin/{d=\"\"} /^State spawnGroupDot/{if (d == \"\") d = $0} END{print d}' out.txt; }\n";

// The program started in the background to join the server on the loopback
// port as the named player, the switches after the address, its output in
// "out.txt" (`$!` is then its process).
inline std::string joinCommandLine(const std::string& playerName, int port, const std::string& switches = "",
                                   const std::string& program = ORKA_KESTAL_PATH) {
  return "'" + program + "' +game Kestal +restart 1 +playerName " + playerName + " +joinServer 127.0.0.1:" +
         std::to_string(port) + switches + " >out.txt 2>&1 &\n";
}

// The program joins the server (on the port) as the README starts it, as the
// named player, its output in "out.txt", its process id in "game"; the drive
// waits (at most 300 s) until it is in, or until it has ended ("ended" is
// then noted in the steps). The program may be a wrapper that starts it.
// Needs c_stepAndReportFunctions.
inline std::string joinServerLines(const std::string& playerName, int port = 14567,
                                   const std::string& program = ORKA_KESTAL_PATH) {
  return joinCommandLine(playerName, port, "", program) +
         "game=$!; joinedAt=$(date +%s)\n"
         "until grep -q 'Client game on' out.txt || [ $(( $(date +%s) - joinedAt )) -ge 300 ] || ! alive; do sleep 0.2; done\n"
         "alive && step joined || step ended\n";
}

// A joined program clicks the briefing away (again every 10 s until the
// spawn screen opens: a click while the level still loads is lost), clicks
// the spawn screen's map where the last report drew its group until the
// program has it chosen (a round restart can move the map under a single
// click), closes the screen and waits (reporting) until it looks through its
// soldier's eyes (camera mode 3). Needs c_pointFunction and c_stepAndReportFunctions.
inline constexpr const char* c_spawnLines =
    CLICK_BRIEFING_UNTIL_SPAWN_SCREEN
    "step screen; sleep 2; dot=''; i=0\n"
    "while [ -z \"$dot\" ] && [ $i -lt 20 ] && alive; do report; dot=$(lastDot); [ -z \"$dot\" ] && sleep 1; i=$((i + 1)); done\n"
    "chosen=0; c=0; while [ \"$chosen\" = 0 ] && [ $c -lt 10 ] && alive; do\n"
    "  dot=$(lastDot); [ -z \"$dot\" ] && break\n"
    "  point $(echo $dot | cut -d' ' -f4) $(echo $dot | cut -d' ' -f5); " HOLD_OK "; sleep 1; report\n"
    "  chosen=$(grep '^State spawnChoice' out.txt | tail -1 | awk '{print $4}'); chosen=${chosen:-0}; c=$((c + 1)); done\n"
    HOLD_DONE "; step \"asked after $b briefing clicks, chosen $chosen after $c clicks\"\n"
    "i=0; while [ $i -lt 60 ] && alive; do report\n"
    "  grep '^State localPlayerCamera' out.txt | tail -1 | grep -q 'mode 3 ' && break; sleep 1; i=$((i + 1)); done\n"
    "alive && step spawned || step ended\n";

// The last complete report in the program's output, and its own soldier's line there.
inline constexpr const char* c_lastReportFunctions =
    "lastReport() { awk '/^State begin/{r=\"\"} {r = r $0 \"\\n\"} /^State end/{last=r} END{printf \"%s\", last}' $1; }\n"
    "lastOwn() { lastReport out.txt | grep '^State ownSoldier'; }\n";

// Whether the menus are shown: "menuShown" of the last complete report
// (empty before one); "untilMenuShown <0|1>" reports until it is so (30 s at
// most). Needs c_stepAndReportFunctions.
inline constexpr const char* c_menuShownFunctions =
    "menuShown() { awk '/^State begin/{s=\"\"} /^State menuShown/{s=$3} /^State end/{last=s} END{print last}' out.txt; }\n"
    "untilMenuShown() { i=0; report; while [ \"$(menuShown)\" != $1 ] && [ $i -lt 30 ] && alive; do sleep 1; report; i=$((i + 1)); done\n"
    "  [ \"$(menuShown)\" = $1 ]; }\n";

inline std::string joinAndSpawnDrive(const std::string& playerName, int port = 14567,
                                     const std::string& program = ORKA_KESTAL_PATH) {
  return c_stepAndReportFunctions + joinServerLines(playerName, port, program) + c_spawnLines;
}

// What a client's drive beside its dedicated server left: the drive's and
// the server's statuses, the drive's steps, both programs' output, and all of
// it for the messages (the steps, the client's files named, then the client's
// and the server's output).
struct JoinedDrive {
  int drive = -1, server = -1;
  std::string steps, clientOut, serverOut, all;
};

// Runs the client's drive, then stops the server: both ended well, and no
// sanitizer spoke in what they wrote.
inline JoinedDrive runJoinedDrive(const orka::test::TempDir& clientDir, const orka::test::TempDir& serverDir,
                                  orka::test::ServerProcess& server, const std::vector<std::string>& clientFiles = {}) {
  JoinedDrive run;
  run.drive = runDriveScriptOnXvfb(clientDir);
  run.server = server.stop();
  run.steps = orka::test::readWholeFile(clientDir.at("steps.txt"));
  run.clientOut = orka::test::readWholeFile(clientDir.at("out.txt"));
  run.serverOut = orka::test::readWholeFile(serverDir.at("out.txt"));
  run.all = run.steps;
  for (const std::string& file : clientFiles) run.all += orka::test::readWholeFile(clientDir.at(file));
  run.all += run.clientOut + run.serverOut;
  EXPECT_EQ(run.drive, 0) << run.all;
  EXPECT_TRUE(orka::test::exitedWith(run.server, 0)) << run.server;
  EXPECT_EQ(orka::test::countOf(run.all, "Sanitizer"), 0) << run.all;
  return run;
}

// Runs the folder's drive on a virtual display, its program one it started
// and stopped itself: the drive's steps and the program's output, once both
// ended well and no sanitizer spoke there.
inline std::string runCheckedDrive(const orka::test::TempDir& dir) {
  const int driveStatus = runDriveScriptOnXvfb(dir);
  const std::string out = orka::test::readWholeFile(dir.at("steps.txt")) + orka::test::readWholeFile(dir.at("out.txt"));
  EXPECT_EQ(driveStatus, 0) << out;
  EXPECT_EQ(commandOutput("cat '" + dir.at("status.txt") + "'"), "0") << out;
  EXPECT_EQ(orka::test::countOf(out, "Sanitizer"), 0) << out;
  return out;
}

// The listen server's settings of the host tests: on the loopback address,
// a spawn a second after death, and a game port of the test's own when given.
inline void hostOnLoopback(orka::test::TempDir& dir, int port = 0) {
  const std::string settings = "mods/Kestal/Settings/ServerSettings.con";
  dir.write(settings, orka::test::readWholeFile(dir.at(settings)) +
                          "game.serverIP \"127.0.0.1\"\ngame.serverSpawnTime 1\n" +
                          (port ? "game.serverPort " + std::to_string(port) + "\n" : std::string()));
}

// A key script of the player's: the mod's init binds F4 to the console
// script "/<name>" of the folder, which holds the lines.
inline void bindF4ToScript(orka::test::TempDir& dir, const std::string& name, const std::string& lines) {
  const std::string init = "mods/Kestal/init.con";
  dir.write(init, orka::test::readWholeFile(dir.at(init)) + "console.bindKeyToConsoleScript 4 /" + name + "\n");
  dir.write(name, lines);
}

// The host tests' drive up to his living soldier: the program hosts the
// sample level, its spawn screen (under the briefing: a click leaves it for
// the map) takes his spawn, and he looks through his eyes' camera before he
// spawns too, so his soldier must live. The program may be a wrapper that
// starts it.
inline std::string hostAndSpawnLines(const std::string& program = ORKA_KESTAL_PATH) {
  return std::string(c_keyFunction) + c_pointFunction + c_stepAndReportFunctions + "'" + program +
         "' +game Kestal +restart 1 +hostServer 1 >out.txt 2>&1 &\n"
         "game=$!; hostedAt=$(date +%s)\n"
         "until grep -q 'Server game on' out.txt || [ $(( $(date +%s) - hostedAt )) -ge 300 ] || ! alive; do sleep 0.2; done\n"
         "alive && step hosted || step ended\n"
         "i=0; until grep -q 'Spawn screen opened' out.txt || [ $i -ge 300 ] || ! alive; do sleep 0.2; i=$((i + 1)); done\n"
         "sleep 2; point 400 300; " HOLD_OK "; sleep 2\n" +
         c_spawnLines +
         "i=0; until grep '^State spawnChoice' out.txt | tail -1 | grep -q 'alive 1'; do\n"
         "  [ $i -ge 60 ] || ! alive && break; report; sleep 1; i=$((i + 1)); done\n"
         "grep '^State spawnChoice' out.txt | tail -1 | grep -q 'alive 1' && step alive || step dead\n";
}

}  // namespace orka::ks
