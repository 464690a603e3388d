#pragma once
// The single bot-script system: it compiles the bot scripts that the console
// writes, statement by statement, and the AI main object runs them once per
// AI update. Each new statement goes under the one on top of the compile
// stack; a finished script stays stored under its name (letter case ignored)
// and can be started any number of times. Every operation writes its answer
// into one message text and returns it. The first system made is the one
// registered. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ai/actionplan/Script.h"
#include "ai/actionplan/ScriptExecutor.h"
#include "ai/actionplan/ScriptStatement.h"
#include "ai/actionplan/ScriptTypes.h"
#include "ai/bot/core/AISingleInstance.h"
#include "engine/core/StringUtil.h"
#include "engine/core/Vec.h"

namespace orka::ks::ai {

class Bot;

// The name the answers give a bot: its player's in the game (the name the
// scripts find it by), else its own.
std::string scriptBotName(const Bot& bot);

class BotScriptSystem : public AISingleInstance<BotScriptSystem> {
 public:
  BotScriptSystem();
  // The runs first, then the scripts with their trees.
  virtual ~BotScriptSystem();

  // One frame of every started script; true when the status message is not empty.
  virtual bool run();
  virtual std::string createScript(const std::string& name);
  virtual std::string endScript();
  // A found script starts a new run and the message stays as it was.
  virtual std::string runScript(const std::string& name);
  // "ERROR: Unknown flow type.", "ERROR: Unknown command type.", "ERROR:
  // Unknown move command type." for a kind outside its list; the Move command
  // only through createMoveCommand.
  virtual std::string createScriptFlow(int32_t kind);
  virtual std::string createScriptCommand(int32_t kind);
  virtual std::string createMoveCommand(int32_t type);
  virtual std::string createScriptVariable(int32_t type, const std::string& name);
  // Check the request; no updater of these kinds is made.
  virtual std::string createGlobalScriptVariableUpdater(int32_t kind, const std::string& variable);
  virtual std::string createScriptVariableUpdater(int32_t kind, const std::string& variable);
  virtual std::string createGlobalCompareUpdater(int32_t compareType, const std::string& first,
                                                 const std::string& second, const std::string& result);
  virtual std::string createCompareUpdater(int32_t compareType, const std::string& first, const std::string& second,
                                           const std::string& result);
  // updater: "Exists", "Health", "Pos" or "Vehicle", letter case ignored.
  virtual std::string createGlobalBotUpdater(const std::string& updater, const std::string& bot,
                                             const std::string& variable);
  virtual std::string createBotUpdater(const std::string& updater, const std::string& bot, const std::string& variable);
  virtual std::string createSubroutine(const std::string& name, const std::string& script);
  // Takes the top statement off when it is ready to close.
  virtual std::string close();
  // The bot of that name (or id) becomes the active bot, none when there is
  // no such bot; the answer says which.
  virtual std::string setActiveBot(const std::string& name);
  virtual std::string setBotActiveById(int32_t id);

  // The values new variables start with.
  virtual void setDefaultBool(bool value) { m_bool = value; }
  virtual void setDefaultFloat(float value) { m_float = value; }
  virtual void setDefaultInt(int32_t value) { m_int = value; }
  virtual void setDefaultVec3(const tes2::Vec3& value) { m_vec3 = value; }
  Bot* getActiveBot() const { return m_activeBot; }
  bool getDefaultBool() const { return m_bool; }
  float getDefaultFloat() const { return m_float; }
  int32_t getDefaultInt() const { return m_int; }
  const tes2::Vec3& getDefaultVec3() const { return m_vec3; }

  // The statement on top of the compile stack, or null.
  virtual ScriptStatement* currentStatement() { return m_stack.empty() ? nullptr : m_stack.back(); }
  // The script being written, or null.
  virtual Script* getOpenScript() { return m_open; }

  // A variable of the open script with a name of the system's own; null on
  // every failure (the message says why).
  ScriptVariable* createInternalVariable(int32_t type);
  // Null for a name no script has (letter case ignored).
  Script* findScript(const std::string& name) const {
    auto found = m_scripts.find(name);
    return found == m_scripts.end() ? nullptr : found->second.get();
  }
  // Null for a name no subroutine has.
  ScriptSubroutine* findSubroutine(const std::string& name) const;
  // The Call flow's way to its subroutine: the subroutine found by name, and the answer.
  std::string setCallSubroutine(const std::string& name);
  const std::string& getMessage() const { return m_message; }
  size_t getRunCount() const { return m_executor.getRunCount(); }

 protected:
  // Adds a new statement to the open script under the top of the compile
  // stack; label names it in the answers. A refused statement is destroyed.
  std::string& addStatement(std::unique_ptr<ScriptStatement> statement, const std::string& label);

 private:
  std::string& createVariable(int32_t type, const std::string& name, const std::string& duplicateText,
                              ScriptVariable** made);
  // The checks of both forms; nullptr when refused (the message says why).
  ScriptComparer* makeComparer(int32_t compareType, const std::string& first, const std::string& second,
                               const std::string& result);
  ScriptBotUpdater* makeBotUpdater(const std::string& updater, const std::string& bot, const std::string& variable);
  std::string& checkUpdater(int32_t kind, const std::string& variable);

  std::string m_message = "Say what?";
  // Declared before the executor: the runs go first.
  std::map<std::string, std::unique_ptr<Script>, tes2::NoCaseLess> m_scripts;
  std::map<std::string, std::unique_ptr<ScriptSubroutine>, tes2::NoCaseLess> m_subroutines;
  ScriptExecutor m_executor;
  Script* m_open = nullptr;
  std::vector<ScriptStatement*> m_stack;
  Bot* m_activeBot = nullptr;
  bool m_bool = false;
  float m_float = 0.0f;
  int32_t m_int = 0;
  tes2::Vec3 m_vec3;
  uint32_t m_variableCounter = 0;
};

}  // namespace orka::ks::ai
