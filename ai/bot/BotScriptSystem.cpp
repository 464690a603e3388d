#include "ai/bot/BotScriptSystem.h"

#include "ai/bot/Bot.h"
#include "ai/bot/IBotManager.h"

namespace orka::ks::ai {

std::string BotScriptSystem::createScriptFlow(int32_t kind) {
  if (kind < SFTCall || kind >= SFTUnknown) return "ERROR: Unknown flow type.";
  return addStatement(kind);
}

std::string BotScriptSystem::createScriptCommand(int32_t kind) {
  if (kind == SCTMove) return "ERROR: Move command needs to use \"createMoveCommand\".";
  if (kind < SCTAvoid || kind >= SCTUnknown) return "ERROR: Unknown command type.";
  return addStatement(kind);
}

std::string BotScriptSystem::createMoveCommand(int32_t type) {
  if (type < SCMFollow || type >= SCMUnknown) return "ERROR: Unknown move command type.";
  return addStatement(type);
}

std::string BotScriptSystem::addStatement(int32_t label) {
  return "ERROR: Could not create updater for variable " + std::to_string(label) +
         ". \nThere is no script set as active.";
}

std::string BotScriptSystem::setActiveBot(const std::string& name) {
  IBotManager* bots = IBotManager::instance();
  m_activeBot = bots ? bots->findBotByName(name) : nullptr;
  if (!m_activeBot) return "Bot with name: " + name + " could not be found.";
  return "Bot " + name + "(" + std::to_string(m_activeBot->getIndex()) + ") is active.";
}

std::string BotScriptSystem::setActiveBotById(int32_t id) {
  IBotManager* bots = IBotManager::instance();
  m_activeBot = bots ? bots->findBotById(id) : nullptr;
  if (!m_activeBot) return "Bot with id: " + std::to_string(id) + " could not be found.";
  return "Bot " + m_activeBot->getName() + "(" + std::to_string(id) + ") is active.";
}

}  // namespace orka::ks::ai
