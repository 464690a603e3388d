#include "ai/bot/scripts/BotScriptAccess.h"

#include <memory>
#include <new>

#include "ai/bot/scripts/BotScriptSystem.h"
#include "ai/bot/core/CheckAllocation.h"

namespace orka::ks::ai {

namespace {

// The system createBotScriptSystem made; its registration is the global.
std::unique_ptr<BotScriptSystem>& ownedSystem() {
  static std::unique_ptr<BotScriptSystem> s_system;
  return s_system;
}

BotScriptSystem* systemWithOpenScript() {
  BotScriptSystem* system = BotScriptSystem::instance();
  return system && system->getOpenScript() ? system : nullptr;
}

std::string command(int32_t kind) {
  BotScriptSystem* system = BotScriptSystem::instance();
  return system ? system->createScriptCommand(kind) : std::string();
}

std::string flow(int32_t kind) {
  BotScriptSystem* system = BotScriptSystem::instance();
  return system ? system->createScriptFlow(kind) : std::string();
}

}  // namespace

bool createBotScriptSystem() {
  if (BotScriptSystem::instance()) return false;
  ownedSystem().reset(checkAllocation(new (std::nothrow) BotScriptSystem()));
  return ownedSystem() != nullptr;
}

void destroyBotScriptSystem() { ownedSystem().reset(); }

ScriptStatement* currentScriptStatement() {
  BotScriptSystem* system = BotScriptSystem::instance();
  return system ? system->currentStatement() : nullptr;
}

ScriptStatement* currentScriptCommand() {
  ScriptStatement* statement = currentScriptStatement();
  return statement && statement->getKind() == SSKCommand ? statement : nullptr;
}

BotScriptSystem* activeBotScriptSystem() { return systemWithOpenScript(); }

BotScriptSystem* activeScriptFlow(int32_t flowKind) {
  BotScriptSystem* system = systemWithOpenScript();
  ScriptStatement* top = system ? system->currentStatement() : nullptr;
  return top && top->isFlow() && top->getSubtype() == flowKind ? system : nullptr;
}

std::string setActiveBotById(int32_t id) {
  BotScriptSystem* system = BotScriptSystem::instance();
  return system ? system->setBotActiveById(id) : std::string();
}

std::string setActiveBotByName(const std::string& name) {
  BotScriptSystem* system = BotScriptSystem::instance();
  return system ? system->setActiveBot(name) : std::string();
}

void setScriptBool(bool value) {
  if (BotScriptSystem* system = BotScriptSystem::instance()) system->setDefaultBool(value);
}

void setScriptFloat(float value) {
  if (BotScriptSystem* system = BotScriptSystem::instance()) system->setDefaultFloat(value);
}

void setScriptInt(int32_t value) {
  if (BotScriptSystem* system = BotScriptSystem::instance()) system->setDefaultInt(value);
}

void setScriptVec3(const tes2::Vec3& value) {
  if (BotScriptSystem* system = BotScriptSystem::instance()) system->setDefaultVec3(value);
}

std::string createAvoidCommand() { return command(SCTAvoid); }
std::string createChangeCommand() { return command(SCTChange); }
std::string createFireCommand() { return command(SCTFire); }
std::string createIdleCommand() { return command(SCTIdle); }
std::string createMedicSupportCommand() { return command(SCTMedicSupport); }
std::string createScoutCommand() { return command(SCTScout); }
std::string createTakeCoverCommand() { return command(SCTTakeCover); }

std::string createMoveScriptCommand(int32_t moveType) {
  BotScriptSystem* system = BotScriptSystem::instance();
  return system ? system->createMoveCommand(moveType) : std::string();
}

std::string createIfFlow() { return flow(SFTIf); }
std::string createParallelFlow() { return flow(SFTParallel); }
std::string createSerialFlow() { return flow(SFTSerial); }
std::string createWhenFlow() { return flow(SFTWhen); }
std::string createWhileFlow() { return flow(SFTWhile); }

}  // namespace orka::ks::ai
