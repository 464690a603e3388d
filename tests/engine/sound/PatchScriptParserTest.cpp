// The patch line parser: how each keyword reads its arguments.
#include <gtest/gtest.h>

#include <functional>

#include "engine/sound/ControllerSet.h"
#include "engine/sound/PatchScriptParser.h"
#include "engine/sound/SoundPatch.h"

namespace orka::tes2::sound {
namespace {

const std::map<std::string, std::string> c_noVariables;

// Feeds whole lines as the preprocessor does: split into word and rest.
void feed(SoundPatch* patch, const std::vector<std::string>& lines,
          const std::map<std::string, std::string>& variables = c_noVariables) {
  for (const std::string& line : lines) {
    std::string word, rest;
    splitWord(line, word, rest);
    parsePatchLine(rest, patch, word, variables);
  }
}

std::string pitchOf(const PatchSample& s) {
  return std::to_string(s.randomPitchDown) + " " + std::to_string(s.randomPitchUp);
}
std::string positionOf(const PatchSample& s) {
  return std::to_string(s.relativePosition.x) + " " + std::to_string(s.relativePosition.y) + " " +
         std::to_string(s.relativePosition.z);
}
std::string openSource(const PatchSample& s) {
  const ControllerDefinition* open = s.controllers ? s.controllers->openBlock() : nullptr;
  if (!open) return "no block";
  return std::to_string(open->source.value_or(-1)) + "/" + std::to_string(open->sourceNumber);
}

TEST(PatchScriptParser, ParserTable) {
  struct Case {
    std::vector<std::string> lines;  // after "load s.wav" unless the case loads itself
    std::function<std::string(const PatchSample&)> read;
    std::string expected;
  };
  auto file = [](const PatchSample& s) { return s.fileName; };
  auto stop = [](const PatchSample& s) { return std::to_string(s.stopMode); };
  auto volume = [](const PatchSample& s) { return std::to_string(s.volume); };
  auto group = [](const PatchSample& s) { return s.volumeGroup; };
  const Case cases[] = {
      {{"load  a b.wav  "}, file, "a b.wav"},
      {{"load\tname.wav"}, file, "\tname.wav"},
      {{"stop  FinishSample "}, stop, "2"},
      {{"stop FinishSample x"}, stop, "0"},
      {{"stop\tFinishSample"}, stop, "0"},
      {{"stop finishSample"}, stop, "0"},
      {{"randomStartPitch a1.5/ 2"}, pitchOf, "1.500000 2.000000"},
      {{"randomStartPitch 0.5"}, pitchOf, "0.500000 0.000000"},
      {{"relativePosition -1/2/-3"}, positionOf, "-1.000000 2.000000 -3.000000"},
      {{"volume 0.5", "volume"}, volume, "0.000000"},
      {{"volume\t 0.25xyz"}, volume, "0.250000"},
      {{"volume -.5"}, volume, "-0.500000"},
      {{"volume +-5"}, volume, "0.000000"},
      {{"Volume 0.5"}, volume, "1.000000"},
      {{"priority high"}, [](const PatchSample& s) { return std::to_string(s.priority); }, "0"},
      {{"priority 99999999999"}, [](const PatchSample& s) { return std::to_string(s.priority); }, "2147483647"},
      {{"beginEffect", "controlSource Extern 3"}, openSource, "1/3"},
      {{"beginEffect", "controlSource\tSpeed"}, openSource, "2/0"},
      {{"beginEffect", "controlSource extern 3"}, openSource, "-1/0"},
      {{"addGroup Volume  g "}, group, "g"},
      {{"addGroup Pitch g"}, group, ""},
      {{"stereo and more", "loop x", "dopplerOff y"},
       [](const PatchSample& s) { return std::to_string(s.mono) + std::to_string(s.looped) + std::to_string(s.doppler); },
       "010"},
      {{"trigger Release"}, [](const PatchSample& s) { return std::to_string(s.trigger); }, "1"},
      {{"trigger Volume"}, [](const PatchSample& s) { return std::to_string(s.trigger); }, "0"},
      {{"randomPlay x12y"}, [](const PatchSample& s) { return std::to_string(s.randomPlay); }, "12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.back());
    SoundPatch patch;
    if (c.lines.front().rfind("load", 0) != 0) feed(&patch, {"load s.wav"});
    feed(&patch, c.lines);
    ASSERT_EQ(patch.sampleCount(), 1u);
    EXPECT_EQ(c.read(*patch.getSample(0)), c.expected);
  }
}

TEST(PatchScriptParser, PropertiesFollowTheLatestSample) {
  SoundPatch patch;
  feed(&patch, {"volume 0.3", "load one.wav", "pan 0.5", "stream two.wav", "pan -0.5", "minDistance 4"});
  ASSERT_EQ(patch.sampleCount(), 2u);
  EXPECT_FLOAT_EQ(patch.getSample(0)->volume, 1.0f);  // before any sample: nothing to act on
  EXPECT_FLOAT_EQ(patch.getSample(0)->pan, 0.5f);
  EXPECT_FLOAT_EQ(patch.getSample(0)->minDistance, 1.0f);
  EXPECT_EQ(patch.getSample(1)->streamed, 1);
  EXPECT_FLOAT_EQ(patch.getSample(1)->pan, -0.5f);
  EXPECT_FLOAT_EQ(patch.getSample(1)->minDistance, 4.0f);
  // No patch yet: every line is ignored without harm.
  feed(nullptr, {"load x.wav", "volume 1", "beginEffect", "endEffect"});
}

TEST(PatchScriptParser, EffectBlockFiledUnderItsDestination) {
  SoundPatch patch;
  feed(&patch, {"load s.wav", "beginEffect", "controlDestination Pitch", "controlDestination Controller",
                "controlDestination Nowhere", "controlSource Time", "envelope Ramp", "envelope Curve", "param 1",
                "param 2", "paramController 7", "endEffect", "param 5"});
  const ControllerSet& set = *patch.getSample(0)->controllers;
  ASSERT_EQ(set.list(CDPitch).size(), 1u);
  const ControllerDefinition& c = *set.list(CDPitch)[0];
  EXPECT_EQ(c.source, CSTime);
  EXPECT_EQ(c.envelope, Ramp);
  EXPECT_EQ(c.params, (std::vector<float>{1, 2}));
  EXPECT_EQ(c.paramController, 7u);
}

TEST(PatchScriptParser, Scanners) {
  std::string word, rest;
  splitWord("\t load~x y", word, rest);
  EXPECT_EQ(word, "load");
  EXPECT_EQ(rest, "~x y");
  splitWord(" \x7f\xff ", word, rest);
  EXPECT_EQ(word, "");
  EXPECT_EQ(rest, "");
  std::string number;
  scanNumber("ab-1.5,2", number, rest);
  EXPECT_EQ(number, "-1.5");
  EXPECT_EQ(rest, ",2");
  EXPECT_EQ(trimSpaces("  \ta b\t  "), "\ta b\t");
  EXPECT_EQ(patchKeywordIndex("load"), 0);
  EXPECT_EQ(patchKeywordIndex("addGroup"), 22);
  EXPECT_EQ(patchKeywordIndex("newPatch"), 17);
  EXPECT_EQ(patchKeywordIndex("Load"), -1);
}

TEST(PatchScriptParser, VariablesInFileNames) {
  const std::map<std::string, std::string> variables{
      {"@Language", "English"}, {"@Lang", "X"}, {"@Dir", "sounds/@Language"}};
  SoundPatch patch;
  feed(&patch, {"load @Dir/@Language/hi.wav", "stream plain.wav", "load @Unknown/a.wav"}, variables);
  // "@Dir" first (byte order), then "@Lang" matches inside "@Language" before "@Language" is tried.
  EXPECT_EQ(patch.getSample(0)->fileName, "sounds/Xuage/Xuage/hi.wav");
  EXPECT_EQ(patch.getSample(1)->fileName, "plain.wav");
  EXPECT_EQ(patch.getSample(2)->fileName, "@Unknown/a.wav");
}

}  // namespace
}  // namespace orka::tes2::sound
