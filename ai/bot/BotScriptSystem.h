#pragma once
// The single bot-script system: it compiles the bot scripts that the console
// writes, statement by statement, and the AI main object runs them once per
// AI update. The first system made is the one registered. This is its least
// form: no script is ever open, so every statement it is asked to make is
// refused with the system's answer for that; the typed values and the active
// bot are kept. Main thread only.
#include <cstdint>
#include <string>

#include "ai/bot/AISingleInstance.h"
#include "engine/core/Vec.h"

namespace orka::ks::ai {

class Bot;
class ScriptDefinition;

// The kinds as the console names them; the console reads an unknown word as
// the last value.
enum ScriptFlowType : int32_t { SFTCall = 0, SFTIf, SFTParallel, SFTSerial, SFTWhen, SFTWhile, SFTUnknown };
enum ScriptCommandType : int32_t {
  SCTAvoid = 0,
  SCTChange,
  SCTFire,
  SCTIdle,
  SCTMedicSupport,
  SCTMove,
  SCTScout,
  SCTTakeCover,
  SCTUnknown
};
enum SCMoveType : int32_t { SCMFollow = 0, SCMMoveTo, SCMPatrol, SCMUnknown };

// A node of a bot-script tree: a flow, a command or an updater.
class ScriptStatement {
 public:
  virtual ~ScriptStatement() = default;
  virtual bool isFlow() const = 0;
  // The kind a flow was made with; -1 for the other statements.
  virtual int32_t getFlowKind() const { return -1; }
};

class BotScriptSystem : public AISingleInstance<BotScriptSystem> {
 public:
  BotScriptSystem() : AISingleInstance<BotScriptSystem>(this, Registration::First) {}
  virtual ~BotScriptSystem() = default;

  // Runs the scripts started so far.
  virtual void run() {}

  // Each answers the system's message. "ERROR: Unknown flow type.", "ERROR:
  // Unknown command type.", "ERROR: Unknown move command type." for a kind
  // outside its list; the Move command only through createMoveCommand.
  virtual std::string createScriptFlow(int32_t kind);
  virtual std::string createScriptCommand(int32_t kind);
  virtual std::string createMoveCommand(int32_t type);

  // The bot of that name (or id) becomes the active bot, none when there is
  // no such bot; the answer says which.
  virtual std::string setActiveBot(const std::string& name);
  virtual std::string setActiveBotById(int32_t id);
  Bot* getActiveBot() const { return m_activeBot; }

  // The value the next variable is made with.
  virtual void setBoolValue(bool value) { m_bool = value; }
  virtual void setFloatValue(float value) { m_float = value; }
  virtual void setIntValue(int32_t value) { m_int = value; }
  virtual void setVec3Value(const tes2::Vec3& value) { m_vec3 = value; }
  bool getBoolValue() const { return m_bool; }
  float getFloatValue() const { return m_float; }
  int32_t getIntValue() const { return m_int; }
  const tes2::Vec3& getVec3Value() const { return m_vec3; }

  // The statement on top of the compile stack, or null.
  virtual ScriptStatement* getCurrentStatement() { return nullptr; }
  // The script being written, or null.
  virtual ScriptDefinition* getOpenScript() { return nullptr; }

 protected:
  // Adds a new statement, labelled with its kind's number in messages, to
  // the open script. With no script open nothing is made.
  virtual std::string addStatement(int32_t label);

 private:
  Bot* m_activeBot = nullptr;
  bool m_bool = false;
  float m_float = 0.0f;
  int32_t m_int = 0;
  tes2::Vec3 m_vec3;
};

}  // namespace orka::ks::ai
