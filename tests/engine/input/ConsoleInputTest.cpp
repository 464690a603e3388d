// Control scripts, the io module's constants and the Console object, run
// through the console with virtual devices and a clock set by hand.
#include <gtest/gtest.h>

#include <sstream>

#include "InputFixture.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/input/ControlMap.h"
#include "engine/input/InputDeviceIds.h"
#include "engine/input/InputSampler.h"
#include "engine/input/IoModule.h"
#include "engine/io/OldConsole.h"
#include "tests/engine/io/ConsoleTestFiles.h"

namespace orka::tes2::io::test {
namespace {

// The game layer declares more commands under the object name Console.
ConsoleCommandList& gameList() { return getModuleCommandList("inputTestGame"); }
ConsoleObject s_gameConsole("Console", c_endUserAccess);
ConsoleFunction s_gameCommand(gameList(), "gameOnly", CKMethod, "void", {}, 0, 0,
                              [](ConsoleFunction&) {});

// The io module starts once per process, as in the program.
void startIoModule() {
  static bool started = [] {
    ensureIoClasses();
    IModule* module = createIoModule();
    module->init();
    module->release();
    consoleDictionary().registerCommands(gameList());
    return true;
  }();
  (void)started;
}

int lineCount(const std::string& text) {
  int lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

class ConsoleInput : public InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    startIoModule();
    console = getMainConsole();
    setCurrentConsole(console);
  }

  // Runs lines as a script would; returns the concatenated results.
  std::string run(const std::string& lines) {
    std::string output;
    console->executeText(lines, output, false, false, false, false, true);
    return output;
  }

  OldConsole* console = nullptr;
  ConsoleTestFiles files;
};

TEST_F(ConsoleInput, IoModuleDefinesTheConstantsInBothConsoles) {
  EXPECT_EQ(ioConsoleConstants().size(), 117u);
  struct Case {
    const char* name;
    const char* value;
  } cases[] = {{"c_totalAccess", "7"},    {"c_CMMinFallTime", "0.001"}, {"c_CMNonRepetive", "10000"},
               {"c_CMPushAndHold", "0"},  {"c_NIGhostAlways", "-1"},    {"c_GIScript6", "39"},
               {"c_GIScript12", "45"},    {"c_GINone", "46"},           {"c_PINumInput", "52"},
               {"c_PINone", "52"},        {"c_Win32", "1"},             {"c_DTError", "4"}};
  for (OldConsole* c : {getMainConsole(), getNetworkConsole()}) {
    for (const Case& k : cases) {
      std::string value, error;
      ASSERT_TRUE(c->substitute(k.name, value, error)) << k.name;
      EXPECT_EQ(value, k.value) << k.name;
    }
    EXPECT_EQ(lineCount(c->listConstants("c_")), 117);
    EXPECT_EQ(c->listConstants("c_DT").find("c_DTLog"), std::string::npos);
  }
  // A script token that begins with "c_" is read as a constant, so the prefix
  // reaches the command only from code.
  std::string statementError;
  EXPECT_EQ(console->execute("console.listConstants c_GIScript", statementError, c_totalAccess),
            OldConsole::ResultError);
  EXPECT_EQ(statementError, "Unknown constant c_GIScript!");
  ConsoleCommand* list = consoleDictionary().findCommand("console", "listConstants");
  ASSERT_NE(list, nullptr);
  std::string listed;
  const std::string prefix = "c_GIScript";
  list->invoke(listed, &prefix, 1);
  EXPECT_EQ(lineCount(listed), 12);
  EXPECT_EQ(lineCount(run("console.listConstants\n")), 117);
  EXPECT_NE(listed.find("c_GIScript12 45\n"), std::string::npos);
  EXPECT_EQ(listed.find("("), std::string::npos);  // all in level 0
  EXPECT_EQ(consoleDictionary().getDisplayTypeName("std::string"), "string");
}

TEST_F(ConsoleInput, ControlScriptGivesThePlayerInputSeries) {
  ASSERT_TRUE(initDevices(3));
  run("ControlMap.create walkMap\n"
      "ControlMap.setButtonRiseTime 0.5\n"
      "ControlMap.setButtonFallTime 1\n"
      "ControlMap.addKeysToAxisMapping c_PIThrottle IDFKeyboard IDKey_W IDKey_S\n"
      "ControlMap.addKeyToTriggerMapping c_PINextItem IDFKeyboard IDKey_E 0.25\n"
      "ControlMap.addKeyToTriggerMapping c_PIReload IDFKeyboard IDKey_R c_CMNonRepetive\n"
      "ControlMap.addAxisToTriggerMapping c_PIMenuSelect1 c_PIMenuSelect2 IDFMouse IDAxis_2\n"
      "ControlMap.addAxisToAxisMapping c_PIMouseLookX IDFMouse IDAxis_0 0\n"
      "ControlMap.create fireOnly\n"
      "ControlMap.addKeyToTriggerMapping c_PIFire IDFKeyboard IDKey_Space c_CMPushAndHold\n");
  IControlMap* walk = maps->getControlMapByName("walkMap");
  ASSERT_NE(walk, nullptr);
  EXPECT_TRUE(walk->hasAxisMapping(c_PIThrottle));
  EXPECT_TRUE(walk->hasTriggerMapping(c_PIMenuSelect2));
  // No control script command binds a hat; the options code uses the map itself.
  walk->addPovToAxisMapping(c_PICameraX, c_PICameraY, IDFGameController_0, 0, 0, 0, false);

  InputSampler sampler(30.0f, 1024);
  ASSERT_TRUE(sampler.setPlayerControlMap("walkMap", 0));
  ASSERT_TRUE(sampler.setPlayerControlMap("fireOnly", 1));
  g_fakeTime = 1.0;
  sampler.update();
  sampler.skipPending();

  input.pressKey(IDKey_W);
  input.pressKey(IDKey_E);
  input.pressKey(IDKey_R);
  input.pressKey(IDKey_Space);
  std::vector<float> throttle;
  std::vector<int> nextItem, reload;
  for (int step = 1; step <= 20; ++step) {
    if (step == 3) input.moveMouse(0, 0, 120);
    g_fakeTime = 1.0 + step / 30.0 + 1e-9;
    ASSERT_EQ(sampler.update(), 1);
    PlayerInputState walkState, fireState;
    ASSERT_TRUE(sampler.getPlayerInput(walkState, 0));
    ASSERT_TRUE(sampler.getPlayerInput(fireState, 1));
    sampler.nextSample();
    throttle.push_back(walkState.values[c_PIThrottle]);
    if (walkState.isPressed(c_PINextItem)) nextItem.push_back(step);
    if (walkState.isPressed(c_PIReload)) reload.push_back(step);
    EXPECT_EQ(walkState.isPressed(c_PIMenuSelect1), step == 3) << step;
    EXPECT_FALSE(walkState.isPressed(c_PIMenuSelect2));
    EXPECT_TRUE(walkState.hasInput(c_PICameraX));
    EXPECT_EQ(walkState.axisMask, 1u << c_PIMouseLookX);
    EXPECT_EQ(fireState.inputMask, 0x100u);
    EXPECT_EQ(fireState.axisMask, 0u);
    EXPECT_EQ(fireState.values[c_PIFire], 1.0f);
  }
  for (int i = 0; i < 14; ++i) EXPECT_NEAR(throttle[i], (i + 1) / 15.0f, 1e-5) << i;
  for (int i = 15; i < 20; ++i) EXPECT_EQ(throttle[i], 1.0f);
  EXPECT_EQ(nextItem, (std::vector<int>{1, 9, 17}));
  EXPECT_EQ(reload, std::vector<int>{1});
}

TEST_F(ConsoleInput, ScriptKeyRunsItsScriptOncePerStep) {
  ASSERT_TRUE(initDevices(2));
  files.add("x.con", "v_ran = 1\n");
  EXPECT_EQ(run("console.bindKeyToConsoleScript 12 x.con\n"), "1");
  EXPECT_EQ(run("console.bindKeyToConsoleScript 13 y.con\n"), "0");
  EXPECT_EQ(run("console.bindKeyToConsoleScript 0 y.con\n"), "0");
  run("ControlMap.create defaultGameControlMap\n"
      "ControlMap.addKeyToTriggerMapping c_GIScript12 IDFKeyboard IDKey_F12 c_CMPushAndHold\n");
  InputSampler sampler(30.0f, 1024);
  g_fakeTime = 1.0;
  sampler.update();
  sampler.skipPending();
  int opensBefore = files.opens;
  input.pressKey(IDKey_F12);
  for (int step = 1; step <= 6; ++step) {
    if (step == 5) input.releaseKey(IDKey_F12);
    g_fakeTime = 1.0 + step / 30.0 + 1e-9;
    int pending = sampler.update();
    for (int i = 0; i < pending; ++i) {
      GameInputState game;
      ASSERT_TRUE(sampler.getGameInput(game));
      console->runScriptKeys(game);
      sampler.nextSample();
    }
  }
  EXPECT_EQ(files.opens - opensBefore, 4);
  EXPECT_EQ(console->getKeyBinding(12), "x.con");
  run("console.bindKeyToConsoleScript 12 \"\"\n");
}

TEST_F(ConsoleInput, InputDevicesCommandsReachAxisDevices) {
  ASSERT_TRUE(initDevices(3));
  EXPECT_EQ(run("InputDevices.setAxisScale IDFMouse IDAxis_1 2.5\n"), "1");
  EXPECT_FLOAT_EQ(mouse()->getAxisScale(1), 2.5f);
  EXPECT_EQ(run("InputDevices.setInvertAxis IDFMouse IDAxis_0 1\n"), "1");
  EXPECT_TRUE(mouse()->getInvertAxis(0));
  EXPECT_EQ(run("InputDevices.setAxisScale IDFKeyboard IDAxis_0 2\n"), "0");
  EXPECT_EQ(run("InputDevices.setAxisScale IDFGameController_0 IDAxis_0 2\n"), "0");
}

TEST_F(ConsoleInput, ControlMapCommandsNeedACurrentMap) {
  std::string output;
  int code = console->execute("ControlMap.setButtonRiseTime 1", output, c_totalAccess);
  EXPECT_EQ(code, OldConsole::ResultError);
  EXPECT_EQ(output, "Unknown object or method!");
  run("controlmap.create someMap\n"
      "ControlMap.addKeyToTriggerMapping c_PIUse IDFKeyboard IDKey_E 0\n"
      "ControlMap.addButtonToTriggerMapping c_PIUse IDFMouse IDButton_0 0 1\n"
      "ControlMap.addButtonsToAxisMapping c_PIYaw IDFMouse IDButton_1 IDButton_0\n"
      "ControlMap.addButtonToTriggerMapping c_PIFire IDFMouse IDButton_0 0 1\n"
      "ControlMap.deleteControlMap someMap\n");
  EXPECT_EQ(maps->getControlMapByName("someMap"), nullptr);
  ControlMap* map = static_cast<ControlMap*>(maps->getCurrentControlMap());
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->findTriggerMapping(c_PIUse)->secondary.deviceFlags, IDFMouse);
  EXPECT_EQ(map->findTriggerMapping(c_PIUse)->secondary.button, 1u);
  EXPECT_EQ(map->findAxisMapping(c_PIYaw)->primary.plusButton, 2u);
  EXPECT_FALSE(map->hasTriggerMapping(c_PIFire));  // a secondary needs a record
}

TEST_F(ConsoleInput, ConsoleObjectCommands) {
  struct Case {
    const char* line;
    const char* result;
  } cases[] = {
      {"console.maxHistorySize\n", "1024"},
      {"console.maxHistorySize 100\n", ""},
      {"console.getMaxHistorySize\n", "100"},
      {"console.getArgumentTypes console bindKeyToConsoleScript\n", "int std::string"},
      {"console.getArgumentTypes console echo\n", "bool"},
      {"console.getArgumentTypes console getEcho\n", "bool"},
      {"console.getArgumentTypes console getActiveMethods\n", "std::string"},
      {"console.getReturnType console nothing\n",
       "ERROR: Objectname or/and functionname are invalide"},
      {"console.getReturnType console listVariables\n", "std::string"},
      {"console.isDynamic console run\n", "0"},
      {"console.isDynamic nothing run\n", "ERROR: Objectname or/and functionname are invalide"},
      {"console.echo 0\n", ""},
      {"console.echo\n", "0"},
      {"console.echo 1\n", ""},
      {"console.maxLineSize\n", "77"},
      {"console.maxCommandHistorySize\n", "10"},
      {"console.useRelativePaths\n", "0"},
      {"console.workingPath scripts/\n", ""},
      {"console.workingPath\n", "scripts/"},
      {"console.workingPath \"\"\n", ""},
      {"console.getActiveMethods nothing\n", ""},
      {"console.run missing.con\n", "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c.line), c.result) << c.line;

  std::string methods = run("console.getActiveMethods Console\n");
  const char* names[] = {"workingPath",      "run",           "echo",
                         "echoErrors",       "listVariables", "listConstants",
                         "bindKeyToConsoleScript", "getArgumentTypes", "getReturnType",
                         "isDynamic",        "getActiveMethods", "maxLineSize",
                         "maxHistorySize",   "maxCommandHistorySize", "useRelativePaths"};
  size_t at = 0;
  for (const char* name : names) {
    size_t found = methods.find(std::string(name) + "\n", at);
    ASSERT_NE(found, std::string::npos) << name;
    at = found + 1;
  }
  EXPECT_EQ(lineCount(methods), 16);
  EXPECT_NE(methods.find("gameOnly\n"), std::string::npos);

  files.add("args.con", "v_result = v_arg2\n");
  EXPECT_EQ(run("console.run args.con a b\n"), "1");
  run("var v_mine = 5\n");
  std::string variables = run("console.listVariables\n");
  EXPECT_NE(variables.find("v_mine 5\n"), std::string::npos);
  EXPECT_EQ(variables.find("c_"), std::string::npos);
}

}  // namespace
}  // namespace orka::tes2::io::test
