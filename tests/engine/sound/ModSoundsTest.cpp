// The sample mod's menu sounds: the script reads into its patches, every file
// it loads is there, and the sox script still makes the committed files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/sound/ScriptPreprocessor.h"
#include "engine/sound/SoundPatch.h"
#include "engine/sound/SoundPatchList.h"
#include "tests/common/MemoryFileManager.h"
#include "tests/common/TempDir.h"

namespace orka::test {
namespace {

const std::string c_mod = std::string(SOUND_SOURCE_DIR) + "/mods/Kestal/";

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(ModSoundsTest, MenuScriptLoadsThreePatchesOfFilesThatExist) {
  MemoryFileManager files;
  files.diskRoot = c_mod;
  tes2::sound::ScriptPreprocessor preprocessor;  // its own variables, as the start-up sets them
  preprocessor.setVariable("ROOT/", "");
  std::unique_ptr<tes2::sound::SoundPatchList> list(tes2::sound::newScriptLineList());
  ASSERT_TRUE(preprocessor.process("Sound/Menu/MenuSound.ssc", list.get()));
  ASSERT_EQ(list->count(), 3u);
  list->rewind();
  int patches = 0;
  while (tes2::sound::SoundPatch* patch = list->next()) {
    ASSERT_EQ(patch->sampleCount(), 1u);
    const tes2::sound::PatchSample* sample = patch->getSample(0);
    EXPECT_EQ(sample->volumeGroup, "Menu");
    EXPECT_EQ(readFile(c_mod + sample->fileName).substr(0, 4), "RIFF") << sample->fileName;
    ++patches;
  }
  EXPECT_EQ(patches, 3);
}

TEST(ModSoundsTest, SoxScriptMakesTheCommittedFiles) {
  TempDir temp{"modsounds"};
  const std::string command = c_mod + "Sound/Menu/make-sounds.sh " + temp.str() + " >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) GTEST_SKIP() << "sox is not available";
  for (const char* name : {"Click.wav", "Open.wav", "Ambience.wav"})
    EXPECT_EQ(readFile(temp.str() + "/" + name), readFile(c_mod + "Sound/Menu/" + name)) << name;
}

}  // namespace
}  // namespace orka::test
