// The script preprocessor over an in-memory file tree.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/sound/ScriptPreprocessor.h"
#include "engine/sound/SoundPatch.h"
#include "engine/sound/SoundPatchList.h"
#include "tests/common/MemoryFileManager.h"
#include "tests/common/TempDir.h"
#include "tests/engine/sound/PatchDump.h"
#include "tests/engine/sound/SoundTestSupport.h"

namespace orka::tes2::sound {
namespace {

using test::dumpPatches;

// "\r\n" line ends, text around comment markers, a skip word with blanks,
// a map, an include two folders down written with "\", a variable, a
// template level, and a last line without "\n".
const char c_gunScript[] =
    "/* weapon sounds */\r\n"
    "#beginMap W\r\n"
    "a first\r\n"
    "b second\r\n"
    "c third\r\n"
    "#endMap\r\n"
    "newPatch\r\n"
    "load #map <W::1>\r\n"
    "volume 0.5 /* half */\r\n"
    "pan 0.25 /* from here on\r\n"
    "volume 0.1\r\n"
    "to here */ priority 9\r\n"
    " beginSkip \r\n"
    "priority 3\r\n"
    "beginEffect\r\n"
    "controlDestination Volume\r\n"
    "controlSource Time\r\n"
    "envelope Linear\r\n"
    "param 1\r\n"
    "param -0.5\r\n"
    "endEffect\r\n"
    "#include sub\\deeper\\far.ssc\r\n"
    "newPatch\r\n"
    "load @Language/re\rload.wav\r\n"
    "#templateLevel HIGH\r\n"
    "stereo\r\n"
    "randomStartPitch 0.9/1.1\r\n"
    "#templateLevel\r\n"
    "loop";

const char c_farScript[] =
    "newPatch\n"
    "stream   far away.wav  \n"
    "stop FinishSample\n"
    "addGroup Volume  music \n"
    "relativePosition 1/-2/3.5\n";

const char c_golden[] =
    "patch 0\n"
    "sample \"b\" mono 1 streamed 0 looped 0 stop 0 volume 1 pan 0 minDistance 1 randomPlay 0 pitch 0/0 "
    "position 0/0/0 doppler 1 priority 3 group \"\" trigger 0\n"
    "  controller 0 source 6/0 envelope 0 paramController 0 trigger 0 params 1 -0.5\n"
    "patch 1\n"
    "sample \"far away.wav\" mono 1 streamed 1 looped 0 stop 2 volume 1 pan 0 minDistance 1 randomPlay 0 pitch 0/0 "
    "position 1/-2/3.5 doppler 1 priority 0 group \"music\" trigger 0\n"
    "patch 2\n"
    "sample \"English/reload.wav\" mono 0 streamed 0 looped 1 stop 0 volume 1 pan 0 minDistance 1 randomPlay 0 "
    "pitch 0.9/1.1 position 0/0/0 doppler 1 priority 0 group \"\" trigger 0\n";

class ScriptPreprocessorTest : public ::testing::Test {
 protected:
  std::string run(const std::string& path) {
    ok = preprocessor.process(path, &list);
    return dumpPatches(list);
  }
  test::MemoryFileManager files;
  ScriptPreprocessor preprocessor;
  SoundPatchList list;
  bool ok = false;
};

TEST_F(ScriptPreprocessorTest, FixtureScriptMatchesItsGoldenDump) {
  files.add("sounds/weapons/gun.ssc", c_gunScript);
  files.add("sounds/weapons/sub/deeper/far.ssc", c_farScript);
  preprocessor.setVariable("Language", "English");
  preprocessor.setTemplateLevel("HIGH");
  EXPECT_EQ(run("sounds\\weapons\\gun.ssc"), "");  // no such file: the list stays empty
  EXPECT_FALSE(ok);
  EXPECT_EQ(run("sounds/weapons/gun.ssc"), c_golden);
  EXPECT_TRUE(ok);

  // Under LOW the HIGH lines of the last patch go; the "#templateLevel" line
  // with no level brings back "loop".
  preprocessor.setTemplateLevel("LOW");
  std::string low = run("sounds/weapons/gun.ssc");
  EXPECT_NE(low.find("sample \"English/reload.wav\" mono 1 streamed 0 looped 1 stop 0 volume 1 pan 0 minDistance 1 "
                     "randomPlay 0 pitch 0/0 "),
            std::string::npos)
      << low;
}

// Lines read before, as a template keeps them: the same patches as the file,
// with includes found beside the file they came from.
TEST_F(ScriptPreprocessorTest, LinesMakeTheSamePatchesAsTheirFile) {
  files.add("sounds/weapons/gun.ssc", c_gunScript);
  files.add("sounds/weapons/sub/deeper/far.ssc", c_farScript);
  preprocessor.setVariable("Language", "English");
  preprocessor.setTemplateLevel("HIGH");
  std::vector<std::string> lines;
  std::string text = c_gunScript;
  for (size_t start = 0, end; start < text.size(); start = end + 1) {
    end = std::min(text.find('\n', start), text.size());
    lines.push_back(text.substr(start, end - start));
    if (lines.back().ends_with('\r')) lines.back().pop_back();
  }
  const std::string fromFile = run("sounds/weapons/gun.ssc");
  ASSERT_EQ(fromFile, c_golden);
  for (const char* origin : {"sounds/weapons/gun.ssc", "sounds\\weapons\\gun.ssc"}) {
    list.add(new SoundPatch());  // emptied first, as by a file run
    EXPECT_TRUE(preprocessor.processLines(lines, &list, origin));
    EXPECT_EQ(dumpPatches(list), fromFile) << origin;
  }
  // Without an origin the include is looked up from the root and not found.
  test::LogRecorder log;
  EXPECT_TRUE(preprocessor.processLines(lines, &list, ""));
  EXPECT_EQ(dumpPatches(list).find("far away"), std::string::npos);
  EXPECT_TRUE(log.contains("#include sub\\deeper\\far.ssc not found"));
  // A script that includes its own origin is caught like a file that does.
  EXPECT_TRUE(preprocessor.processLines({"#include gun.ssc", "newPatch", "load x"}, &list, "sounds/weapons/gun.ssc"));
  EXPECT_TRUE(log.contains("#include gun.ssc is already being read; skipped"));
  EXPECT_EQ(list.count(), 1u);
  EXPECT_FALSE(preprocessor.processLines(lines, nullptr, ""));
}

TEST_F(ScriptPreprocessorTest, ScriptsThatWouldNeverEndStopWithAMessage) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> tree;  // the first file is run
    std::string variable;                     // "@Loop" gets this value
    std::string dump;
    std::string message;
  };
  std::map<std::string, std::string> chain;
  for (int i = 0; i < 40; ++i)
    chain["deep/f" + std::to_string(i) + ".ssc"] =
        (i == 0 ? "newPatch\n" : "") + std::string("#include f") + std::to_string(i + 1) + ".ssc\nload d.wav\n";
  const Case cases[] = {
      {"self-including script",
       {{"s/self.ssc", "newPatch\n#include self.ssc\nload after.wav\n"}},
       "",
       "patch 0\nsample \"after.wav\"",
       "Sound script s/self.ssc: #include self.ssc is already being read; skipped"},
      {"include chain",
       {{"deep/f0.ssc", chain["deep/f0.ssc"]}},
       "",
       "patch 0\nsample \"d.wav\"",
       "#include f33.ssc goes more than 32 files deep; skipped"},
      {"self-referring map entry",
       {{"m.ssc", "#beginMap M\nx#map<M::0>\n#endMap\nnewPatch\nload #map<M::0>\nload ok.wav\n"}},
       "",
       "patch 0\nsample \"ok.wav\"",
       "Sound script m.ssc: a line needs more than 64 #map replacements; dropped"},
      {"self-containing variable",
       {{"v.ssc", "newPatch\nload @Loop/a.wav\n"}},
       "x/@Loop",
       "patch 0\nsample \"@Loop/a.wav\"",
       "Sound script variable @Loop holds its own name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    files.files.clear();
    for (const auto& [path, text] : c.tree) files.add(path, text);
    if (std::string(c.what) == "include chain")
      for (const auto& [path, text] : chain) files.add(path, text);
    preprocessor.setVariable("Loop", c.variable);
    test::LogRecorder log;
    std::string dump = run(c.tree.begin()->first);
    EXPECT_TRUE(ok);
    EXPECT_EQ(dump.rfind(c.dump, 0), 0u) << dump;
    EXPECT_TRUE(log.contains(c.message)) << (log.lines.empty() ? "no message" : log.lines.front());
  }
}

// Scripts can come with a server's files: an include stays inside the game's
// folder at any depth of inclusion; a sibling folder is inside.
TEST_F(ScriptPreprocessorTest, IncludesStayInTheGamesFolder) {
  // On disk, so that ".." means what it means to the file system; the game's
  // folder is "game/", the secret lies beside it.
  test::TempDir disk("includes");
  files.diskRoot = disk.str() + "/game/";
  disk.write("secret.ssc", "newPatch\nload secret.wav\n");
  disk.write("game/sounds/shared.ssc", "newPatch\nload shared.wav\n");
  disk.write("game/common/common.ssc", "newPatch\nload common.wav\n");
  disk.write("game/sounds/sub/inner.ssc", "#include ../shared.ssc\n#include ../../../secret.ssc\n");
  const struct {
    const char* include;
    const char* refused;  // the include refused, or null
    const char* reaches;  // the sample its script loads, or null
  } cases[] = {
      {"/etc/secret.ssc", "/etc/secret.ssc", nullptr},
      {"\\etc\\secret.ssc", "\\etc\\secret.ssc", nullptr},
      {"C:/secret.ssc", "C:/secret.ssc", nullptr},
      {"../../secret.ssc", "../../secret.ssc", nullptr},
      {"sub/../../../secret.ssc", "sub/../../../secret.ssc", nullptr},
      {"..\\..\\secret.ssc", "..\\..\\secret.ssc", nullptr},
      {"sub/../shared.ssc", nullptr, "shared.wav"},
      {"./shared.ssc", nullptr, "shared.wav"},
      {"../common/common.ssc", nullptr, "common.wav"},
      {"sub/inner.ssc", "../../../secret.ssc", "shared.wav"},  // its "../shared.ssc" stays inside
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.include);
    disk.write("game/sounds/main.ssc", std::string("#include ") + c.include + "\n");
    test::LogRecorder log;
    const std::string dump = run("sounds/main.ssc");
    EXPECT_EQ(dump.find("secret.wav"), std::string::npos) << dump;
    if (c.refused) {
      EXPECT_TRUE(log.contains(std::string("#include ") + c.refused + " leaves the game folder; skipped"));
    } else {
      EXPECT_FALSE(log.contains("leaves the game folder"));
    }
    if (c.reaches) {
      EXPECT_NE(dump.find(c.reaches), std::string::npos) << dump;
    }
  }
}

TEST_F(ScriptPreprocessorTest, DirectiveRules) {
  struct Case {
    const char* what;
    std::string script;
    std::string dump;
  };
  const Case cases[] = {
      {"line before the first newPatch", "load early.wav\nnewPatch\nload late.wav\n", "patch 0\nsample \"late.wav\""},
      {"endSkip ends a beginSkip block", "newPatch\nbeginSkip\nload no.wav\nendSkip\nload yes.wav",
       "patch 0\nsample \"yes.wav\""},
      {"a line with both markers leaves the flag clear", "newPatch\nload no.wav /* c */\nload yes.wav",
       "patch 0\nsample \"yes.wav\""},
      {"a second map of the same name vanishes",
       "#beginMap W\na\n#endMap\n#beginMap W\nz\n#endMap\nnewPatch\nload #map <W::0>", "patch 0\nsample \"a\""},
      {"newPatch from a map is not a directive", "#beginMap P\nnewPatch\n#endMap\n#map <P::0>\nnewPatch\nload x",
       "patch 0\nsample \"x\""},
      {"an unknown map reference drops the line", "newPatch\nload #map <Q::0>\nload x", "patch 0\nsample \"x\""},
      {"an include that does not open is ignored", "newPatch\n#include missing.ssc\nload x",
       "patch 0\nsample \"x\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    files.files.clear();
    files.add("t/s.ssc", c.script);
    std::string dump = run("t/s.ssc");
    EXPECT_TRUE(ok);
    EXPECT_EQ(dump.rfind(c.dump, 0), 0u) << dump;
    EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 2) << dump;
  }
  EXPECT_FALSE(preprocessor.process("t/s.ssc", nullptr));
}

TEST_F(ScriptPreprocessorTest, StateAcrossIncludesAndRuns) {
  // A skip block and a map left open by an included file go on in the includer;
  // its template level does not.
  files.add("a/main.ssc", "#include inc.ssc\nnewPatch\nload hidden\nendSkip\nnewPatch\nload #map <M::0>\n");
  files.add("a/inc.ssc", "#beginMap M\nfromInclude\n#endMap\n#templateLevel HIGH\nbeginSkip\n");
  std::string dump = run("a/main.ssc");
  EXPECT_EQ(dump.rfind("patch 0\nsample \"fromInclude\""), 0u) << dump;
  EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 2) << dump;
  // Maps do not outlive the run.
  files.add("a/main.ssc", "newPatch\nload #map <M::0>\nload x\n");
  dump = run("a/main.ssc");
  EXPECT_EQ(dump.rfind("patch 0\nsample \"x\""), 0u) << dump;
}

}  // namespace
}  // namespace orka::tes2::sound
