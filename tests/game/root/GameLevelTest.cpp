// Level loading on a small mod whose scripts note their names, and the
// precache file and template checksum from the templates of a level.
#include <gtest/gtest.h>

#include "TestGame.h"
#include "engine/core/ConsoleCommand.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/geom/LevelFolders.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/OldConsole.h"
#include "engine/iofile/FlatArchive.h"
#include "engine/iofile/FlatArchiveWriter.h"
#include "engine/net/NetworkDescriptorManager.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/physics/MaterialManager.h"
#include "game/templates/GameTemplateModule.h"
#include "game/templates/ObjectiveManager.h"
#include "tests/engine/input/LogCapture.h"
#include "tests/engine/tool/ToolTestSupport.h"
#include "tests/common/BuildPaths.h"

namespace orka::ks::test {
namespace {

using namespace tes2;

std::vector<std::string> s_transcript;

ConsoleObject s_transcriptObject("Transcript", c_fullAccess);
ConsoleFunction s_note(getModuleCommandList("gameRootTest"), "note", CKMethod, "void", {"std::string"}, 1, 1,
                       [](ConsoleFunction& call) { s_transcript.push_back(call.argText(0)); });

class GameLevelTest : public tes2::tool::test::ToolFolderTest {
 protected:
  void SetUp() override {
    ToolFolderTest::SetUp();
    // The transcript's command and the game templates' console objects (objectiveManager among them).
    static bool registered = [] {
      consoleDictionary().registerCommands(getModuleCommandList("gameRootTest"));
      return consoleDictionary().registerCommands(gameTemplateCommandList());
    }();
    (void)registered;
    s_transcript.clear();
  }

  void writeNote(const std::string& path, const std::string& name) { writeFile(path, "transcript.note " + name + "\n"); }

  // The base scripts and a level "Levels/Test/" with two object scripts, one ai script and a mode script.
  void writeMod() {
    writeNote("Kestal/Game/GlobalSpawnGroups.con", "GlobalSpawnGroups");
    writeNote("Animations/AnimationStates.con", "AnimationStates");
    writeNote("Kestal/Game/MaterialManagerSettings.con", "MaterialManagerSettings");
    writeNote("Kestal/Game/ScoreManagerSettings.con", "ScoreManagerSettings");
    writeNote("Levels/Test/Init.con", "Init");
    writeNote("Levels/Test/objects/b.con", "objects/b");
    writeNote("Levels/Test/objects/ai/a.con", "objects/ai/a");
    writeNote("Levels/Test/objects/B2.con", "objects/B2");
    writeNote("Levels/Test/objects/readme.txt", "not a script");
    writeNote("Levels/Test/ctf.con", "ctf");
    writeNote("Levels/Test/StaticObjects.con", "StaticObjects");
  }

  bool load() { return game.initLevel("Levels/Test/", "ctf.con", "host"); }

  uint32_t checksumOfLoad() {
    io::getMainConsole()->resetScriptChecksum();
    load();
    return io::getMainConsole()->getScriptChecksum();
  }

  TestGame game;
};

TEST_F(GameLevelTest, InitLevelRunsTheScriptsInOrder) {
  writeMod();
  struct Case {
    bool aiLevel;
    std::vector<std::string> objects;
  };
  // Byte order puts capitals first; ai scripts run only on an AI level.
  const Case cases[] = {{false, {"objects/B2", "objects/b"}}, {true, {"objects/B2", "objects/ai/a", "objects/b"}}};
  for (const Case& c : cases) {
    s_transcript.clear();
    game.setAiLevel(c.aiLevel);
    game.setGamePlayMode(world::GPM_CTF);
    ASSERT_TRUE(load());
    std::vector<std::string> expected = {"GlobalSpawnGroups", "Init", "AnimationStates"};
    expected.insert(expected.end(), c.objects.begin(), c.objects.end());
    // No CTF score settings in this mod: the generic ones run once.
    for (const char* name : {"ctf", "StaticObjects", "MaterialManagerSettings", "ScoreManagerSettings"})
      expected.push_back(name);
    EXPECT_EQ(s_transcript, expected) << "AI level " << c.aiLevel;
  }
  EXPECT_FALSE(io::getMainConsole()->isScriptChecksumEnabled());
}

// The material table holds its effects by pointer; a level loaded again
// deletes the templates before its scripts read the table anew, so the
// entries of the level before go with them.
TEST_F(GameLevelTest, ALevelLoadedAgainLeavesNoEffectOfTheOldTemplatesInTheMaterialTable) {
  writeMod();
  writeFile("Levels/Test/Init.con", "ObjectTemplate.create SimpleObject dust\n");
  auto* materials = new world::MaterialManager();
  world::g_materialManager = materials;
  ASSERT_TRUE(load());
  world::IObjectTemplate* dust = world::g_objectTemplateManager->findTemplate("dust");
  ASSERT_NE(dust, nullptr);
  materials->setMaterial(0);
  materials->getMaterialEntry(0)->attGroup = 0;
  materials->getMaterialEntry(0)->defGroup = 0;
  materials->getOrCreateCell(0, 0)->effects.emplace(1.0f, dust);
  EXPECT_EQ(materials->getEffectTemplate(0, 0, 1.0f), dust);
  ASSERT_TRUE(load());
  EXPECT_EQ(materials->getEffectTemplate(0, 0, 1.0f), nullptr);
  world::g_materialManager = nullptr;
  materials->release();
}

TEST_F(GameLevelTest, ModeOwnScoreSettingsReplaceTheGenericOnes) {
  writeMod();
  writeNote("Kestal/Game/ScoreManagerSettingsTDM.con", "ScoreManagerSettingsTDM");
  game.setGamePlayMode(world::GPM_TDM);
  ASSERT_TRUE(load());
  EXPECT_EQ(s_transcript.back(), "ScoreManagerSettingsTDM");
  EXPECT_EQ(std::count(s_transcript.begin(), s_transcript.end(), "ScoreManagerSettings"), 0);
}

TEST_F(GameLevelTest, AiScriptsStayOutOfTheScriptChecksum) {
  writeMod();
  game.setAiLevel(true);
  const uint32_t before = checksumOfLoad();
  writeFile("Levels/Test/objects/ai/a.con", "transcript.note edited\n");
  EXPECT_EQ(checksumOfLoad(), before);
  writeFile("Levels/Test/objects/b.con", "transcript.note edited\n");
  EXPECT_NE(checksumOfLoad(), before);
}

TEST_F(GameLevelTest, MissingInitIsLoggedAndLoadingGoesOn) {
  writeMod();
  std::remove((m_root + "/Levels/Test/Init.con").c_str());
  tes2::test::LogCapture log;
  ASSERT_TRUE(load());
  bool logged = false;
  for (const std::string& text : log.texts())
    logged |= text.find("Level init.con file not found:Levels/Test/Init.con") != std::string::npos;
  EXPECT_TRUE(logged);
  EXPECT_EQ(s_transcript.back(), "ScoreManagerSettings");
}

// What a level keeps while it runs: geometry reads its folder, and in the
// objective game mode its scripts reach the objective manager; the level's
// end takes both back.
TEST_F(GameLevelTest, TheLevelFolderAndTheObjectiveManagerLiveAsLongAsTheLevel) {
  writeMod();
  writeFile("Levels/Test/StaticObjects.con", "objectiveManager.registerObjectSpawner bunker\n");
  struct Case {
    int32_t mode;
    bool manager;
  };
  for (const Case& c : {Case{world::GPM_CTF, false}, Case{GPM_OBJECTIVEMODE, true}}) {
    game.setGamePlayMode(c.mode);
    ASSERT_TRUE(load());
    EXPECT_EQ(geom::getLevelFolder(), "Levels/Test/");
    ASSERT_EQ(g_objectiveManager != nullptr, c.manager) << c.mode;
    if (c.manager) {
      EXPECT_TRUE(g_objectiveManager->isRegistered("bunker"));
    }
    game.endLevel();
    EXPECT_EQ(geom::getLevelFolder(), "");
    EXPECT_EQ(g_objectiveManager, nullptr);
  }
}

TEST_F(GameLevelTest, SampleLevelLoadsFromItsArchive) {
  ASSERT_TRUE(io::packFolder(std::string(KESTAL_MOD_DIR) + "/Levels/Harbour", m_root + "/Archives/Levels/Harbour.tsa",
                             "Levels/Harbour/", true));
  auto* handler = new io::FlatArchiveHandler();
  io::g_fileManager->addArchiveHandler(handler);
  ASSERT_TRUE(io::g_fileManager->mountArchive(m_root + "/Archives", "Levels/Harbour.tsa"));
  ASSERT_TRUE(io::g_fileManager->exists("Levels/Harbour/Init.con"));
  tes2::test::LogCapture log;
  ASSERT_TRUE(game.initLevel("Levels/Harbour/", "ctf.con", "host"));
  for (const std::string& text : log.texts()) EXPECT_EQ(text.find("Level init.con"), std::string::npos) << text;
  // The crate template comes from the level's objects folder inside the archive.
  EXPECT_NE(world::g_objectTemplateManager->findTemplate("crate"), nullptr);
  // The camera a server's players wait in (the soldier and kit kinds are the game module's, not loaded here).
  EXPECT_NE(world::g_objectTemplateManager->findTemplate("MultiPlayerFreeCamera"), nullptr);
  io::g_fileManager->unmountAll();
  io::g_fileManager->removeArchiveHandler(handler);
  handler->release();
}

// A spawner a settings file made before the first level lists the template
// it spawns for the precache; the level deletes the templates before its
// scripts run, and its precache read the deleted one.
TEST_F(GameLevelTest, ATemplateListedForThePrecacheBeforeTheLevelGoesWithTheTemplates) {
  writeMod();
  ASSERT_NE(world::g_objectManager, nullptr);
  run("ObjectTemplate.create SimpleObject early\n");
  world::IObjectTemplate* early = world::g_objectTemplateManager->findTemplate("early");
  ASSERT_NE(early, nullptr);
  world::g_objectManager->addPrecacheTemplate(early);
  ASSERT_TRUE(load());
  EXPECT_TRUE(world::g_objectManager->getPrecacheTemplates().empty());
}

TEST_F(GameLevelTest, PrecacheFileListsTheNetworkedTemplates) {
  run("ObjectTemplate.create SimpleObject crate\nObjectTemplate.create SimpleObject jeep\n");
  net::NetworkDescriptorManager descriptors;
  net::g_networkDescriptorManager = &descriptors;
  std::vector<world::IObject*> objects;
  for (const char* name : {"jeep", "crate"}) {
    world::IObject* object = world::g_objectTemplateManager->findTemplate(name)->createObject();
    ASSERT_NE(object, nullptr);
    descriptors.registerObject(object);
    objects.push_back(object);
  }
  EXPECT_TRUE(game.writePrecacheFile("Levels/Test/"));
  EXPECT_EQ(readFile("Levels/Test/PreCache.con"),
            "Rem\nRem PreCache Objects\nRem\n\nObject.active __Ks_NONE__\nObject.create crate\nObject.delete\n"
            "Object.create jeep\nObject.delete\nObject.active __Ks_NONE__\n");
  descriptors.reset();
  net::g_networkDescriptorManager = nullptr;
  for (world::IObject* object : objects) object->destroy();
}

TEST_F(GameLevelTest, TemplateNameChecksumAddsSignedBytesModulo255) {
  run("ObjectTemplate.create SimpleObject tank\nObjectTemplate.create SimpleObject jeep\n");
  EXPECT_EQ(Game::templateNameChecksum(), 85);
  // A byte above 127 counts negative: 't' + 0xE9 as -23 gives 93.
  endWorld();
  startWorld();
  run("ObjectTemplate.create SimpleObject t\xE9\n");
  EXPECT_EQ(Game::templateNameChecksum(), 93);
}

}  // namespace
}  // namespace orka::ks::test
