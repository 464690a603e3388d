// The console's functions over the single bot-script system, and the least
// system's own answers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/bot/scripts/BotScriptAccess.h"
#include "ai/bot/scripts/BotScriptSystem.h"
#include "tests/ai/bot/AIDoubles.h"

namespace orka::ks::ai {
namespace {

class Statement final : public ScriptStatement {
 public:
  Statement(bool flow, int32_t kind) : m_flow(flow), m_kind(kind) {}
  ScriptStatementKind getKind() const override { return m_flow ? SSKFlow : SSKCommand; }
  bool isReadyToClose() const override { return true; }
  bool isFull() const override { return true; }
  void execute(bool&, bool&, bool&, float, int32_t&, std::string&) override {}
  int32_t getSubtype() const override { return m_kind; }

 private:
  bool m_flow;
  int32_t m_kind;
};

// Records what reaches it; its open script and top statement are set by the test.
class RecordingSystem final : public BotScriptSystem {
 public:
  std::vector<std::string> calls;
  ScriptStatement* top = nullptr;
  bool scriptOpen = false;

  std::string createScriptFlow(int32_t kind) override { return record("flow " + std::to_string(kind)); }
  std::string createScriptCommand(int32_t kind) override { return record("command " + std::to_string(kind)); }
  std::string createMoveCommand(int32_t type) override { return record("move " + std::to_string(type)); }
  std::string setActiveBot(const std::string& name) override { return record("bot " + name); }
  std::string setBotActiveById(int32_t id) override { return record("bot id " + std::to_string(id)); }
  void setDefaultBool(bool v) override { record("bool " + std::to_string(v)); }
  void setDefaultFloat(float v) override { record("float " + std::to_string(v)); }
  void setDefaultInt(int32_t v) override { record("int " + std::to_string(v)); }
  void setDefaultVec3(const tes2::Vec3& v) override { record("vec3 " + std::to_string(v.z)); }
  ScriptStatement* currentStatement() override { return top; }
  Script* getOpenScript() override { return scriptOpen ? &script : nullptr; }
  Script script{"open"};

 private:
  std::string record(const std::string& call) {
    calls.push_back(call);
    return "answer to " + call;
  }
};

class BotScriptAccessTest : public ::testing::Test {
 protected:
  void TearDown() override { destroyBotScriptSystem(); }
};

TEST_F(BotScriptAccessTest, CreateMakesOneSystemOnly) {
  ASSERT_EQ(BotScriptSystem::instance(), nullptr);
  EXPECT_TRUE(createBotScriptSystem());
  BotScriptSystem* made = BotScriptSystem::instance();
  ASSERT_NE(made, nullptr);
  EXPECT_FALSE(createBotScriptSystem());
  EXPECT_EQ(BotScriptSystem::instance(), made);
  // A system made later does not take the first one's place.
  {
    BotScriptSystem later;
    EXPECT_EQ(BotScriptSystem::instance(), made);
  }
  EXPECT_EQ(BotScriptSystem::instance(), made);
  destroyBotScriptSystem();
  EXPECT_EQ(BotScriptSystem::instance(), nullptr);
}

TEST_F(BotScriptAccessTest, FunctionsForwardTheSystemsOwnKinds) {
  RecordingSystem system;
  const std::vector<std::string> answers = {createAvoidCommand(),     createChangeCommand(),       createFireCommand(),
                                            createIdleCommand(),      createMedicSupportCommand(), createScoutCommand(),
                                            createTakeCoverCommand(), createMoveScriptCommand(2),  createIfFlow(),
                                            createParallelFlow(),     createSerialFlow(),          createWhenFlow(),
                                            createWhileFlow(),        setActiveBotByName("Ann"),   setActiveBotById(7)};
  setScriptBool(true);
  setScriptFloat(1.5f);
  setScriptInt(-3);
  setScriptVec3({1, 2, 3});
  const std::vector<std::string> expected = {"command 0", "command 1",      "command 2", "command 3",    "command 4",
                                             "command 6", "command 7",      "move 2",    "flow 1",       "flow 2",
                                             "flow 3",    "flow 4",         "flow 5",    "bot Ann",      "bot id 7",
                                             "bool 1",    "float 1.500000", "int -3",    "vec3 3.000000"};
  EXPECT_EQ(system.calls, expected);
  for (size_t i = 0; i < answers.size(); ++i) EXPECT_EQ(answers[i], "answer to " + expected[i]);
}

TEST_F(BotScriptAccessTest, QueriesLookAtTheTopStatementAndTheOpenScript) {
  RecordingSystem system;
  Statement serial(true, SFTSerial);
  Statement fire(false, 0);

  system.top = &serial;
  EXPECT_EQ(currentScriptStatement(), &serial);
  EXPECT_EQ(currentScriptCommand(), nullptr);
  EXPECT_EQ(activeScriptFlow(SFTSerial), nullptr);  // no script open
  EXPECT_EQ(activeBotScriptSystem(), nullptr);
  system.scriptOpen = true;
  EXPECT_EQ(activeBotScriptSystem(), &system);
  EXPECT_EQ(activeScriptFlow(SFTSerial), &system);
  EXPECT_EQ(activeScriptFlow(SFTIf), nullptr);

  system.top = &fire;
  EXPECT_EQ(currentScriptCommand(), &fire);
  EXPECT_EQ(activeScriptFlow(SFTSerial), nullptr);
  system.top = nullptr;
  EXPECT_EQ(currentScriptStatement(), nullptr);
  EXPECT_EQ(currentScriptCommand(), nullptr);
}

TEST_F(BotScriptAccessTest, WithoutASystemEverythingAnswersNothing) {
  ASSERT_EQ(BotScriptSystem::instance(), nullptr);
  EXPECT_EQ(currentScriptStatement(), nullptr);
  EXPECT_EQ(currentScriptCommand(), nullptr);
  EXPECT_EQ(activeBotScriptSystem(), nullptr);
  EXPECT_EQ(activeScriptFlow(SFTIf), nullptr);
  const std::string answers[] = {createAvoidCommand(), createMoveScriptCommand(0), createWhileFlow(),
                                 setActiveBotByName("Ann"), setActiveBotById(1)};
  for (const std::string& a : answers) EXPECT_EQ(a, "");
  setScriptBool(true);  // nothing to reach, nothing happens
  setScriptVec3({});
}

TEST_F(BotScriptAccessTest, TheLeastSystemAnswersForEveryKind) {
  test::FakeBotManager bots;
  bots.addBot(1).setName("Ann");
  BotScriptSystem system;
  const std::string noScript = ". \nThere is no script set as active.";
  EXPECT_EQ(system.createScriptFlow(SFTWhile), "ERROR: Could not create updater for variable 5" + noScript);
  EXPECT_EQ(system.createScriptFlow(SFTUnknown), "ERROR: Unknown flow type.");
  EXPECT_EQ(system.createScriptFlow(-1), "ERROR: Unknown flow type.");
  EXPECT_EQ(system.createScriptCommand(SCTTakeCover), "ERROR: Could not create updater for variable 7" + noScript);
  EXPECT_EQ(system.createScriptCommand(SCTMove), "ERROR: Move command needs to use \"createMoveCommand\".");
  EXPECT_EQ(system.createScriptCommand(8), "ERROR: Unknown command type.");
  EXPECT_EQ(system.createMoveCommand(SCMPatrol), "ERROR: Could not create updater for variable 2" + noScript);
  EXPECT_EQ(system.createMoveCommand(SCMUnknown), "ERROR: Unknown move command type.");
  EXPECT_EQ(system.currentStatement(), nullptr);
  EXPECT_EQ(system.getOpenScript(), nullptr);

  system.setDefaultInt(4);
  system.setDefaultVec3({1, 2, 3});
  EXPECT_EQ(system.getDefaultInt(), 4);
  EXPECT_EQ(system.getDefaultVec3(), tes2::Vec3(1, 2, 3));
  bots.addBot(1).setName("Bob");
  EXPECT_EQ(system.setActiveBot("Bob"), "Bot Bob(1) is active.");
  EXPECT_EQ(system.getActiveBot(), bots.bots[1].get());
  EXPECT_EQ(system.setActiveBot("Cid"), "Bot with name: Cid could not be found.");
  EXPECT_EQ(system.getActiveBot(), nullptr);
  EXPECT_EQ(system.setBotActiveById(3), "Bot with id: 3 could not be found.");
}

}  // namespace
}  // namespace orka::ks::ai
