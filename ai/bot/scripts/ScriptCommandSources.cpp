// The script commands' reads of the bot-script system: the active bot, the
// variables of the open script that a command names, and the bot names.
#include <string>

#include "ai/actionplan/ScriptCommands.h"
#include "ai/actionplan/Script.h"
#include "ai/actionplan/ScriptVariables.h"
#include "ai/bot/scripts/BotScriptSystem.h"

namespace orka::ks::ai {

const std::string& ScriptCommand::addBot(ScriptVariable& variable) {
  m_bots.push_back(&variable);
  Bot* bot = static_cast<ScriptBot*>(&variable)->value;
  s_message = "Bot " + (bot ? scriptBotName(*bot) : std::string()) + " added to command.";
  return s_message;
}

const std::string& ScriptCommand::addActiveBot(BotScriptSystem& system) {
  if (!system.getActiveBot()) return s_message = "No active bot is available to be added to command.";
  if (!system.getOpenScript()) return s_message = "No active script is available.";
  ScriptVariable* variable = system.createInternalVariable(SVTBot);
  if (!variable) return s_message = "ERROR: Unable to create internal varaible.";
  return addBot(*variable);
}

const std::string& ScriptCommand::addBotVariable(BotScriptSystem& system, const std::string& name) {
  Script* script = system.getOpenScript();
  if (!script) return s_message = "No active script is available.";
  ScriptVariable* variable = script->findVariable(name);
  if (!variable) return s_message = "ERROR: Variable " + name + " does not exist.";
  if (variable->getType() != SVTBot) return s_message = "ERROR: Variable " + name + " is not of type bot.";
  return addBot(*variable);
}

void ScriptMoveCommand::addWaypoint(BotScriptSystem& system, const std::string& name) {
  Script* script = system.getOpenScript();
  ScriptVariable* variable = script ? script->findVariable(name) : nullptr;
  // Only a position can be walked to.
  if (variable && variable->getType() == SVTVec3) m_waypoints.push_back(variable);
}

void ScriptMoveCommand::setDirection(BotScriptSystem& system, const std::string& name) {
  Script* script = system.getOpenScript();
  ScriptVariable* variable = script ? script->findVariable(name) : nullptr;
  if (variable && variable->getType() == SVTVec3) m_direction = variable;
}

}  // namespace orka::ks::ai
