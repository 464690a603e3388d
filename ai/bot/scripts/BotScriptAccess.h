#pragma once
// The console's way to the single bot-script system: the aiScript commands
// create the system and forward each statement and value through these
// functions with the system's own kind numbers. Without a system the queries
// answer null, the creation functions an empty text and the setters do
// nothing. Main thread only.
#include <cstdint>
#include <string>

#include "engine/core/Vec.h"

namespace orka::ks::ai {

class BotScriptSystem;
class ScriptStatement;

// Makes the system; false when one exists already, and when the allocation
// failed (logged), which leaves no system.
bool createBotScriptSystem();
// Destroys the system createBotScriptSystem made, if it still lives.
void destroyBotScriptSystem();

// The statement on top of the compile stack.
ScriptStatement* currentScriptStatement();
// The top statement when it is not a flow.
ScriptStatement* currentScriptCommand();
// The system while it has a script open.
BotScriptSystem* activeBotScriptSystem();
// The system while it has a script open whose top statement is a flow of that kind.
BotScriptSystem* activeScriptFlow(int32_t flowKind);

// The system's answers.
std::string setActiveBotById(int32_t id);
std::string setActiveBotByName(const std::string& name);

void setScriptBool(bool value);
void setScriptFloat(float value);
void setScriptInt(int32_t value);
void setScriptVec3(const tes2::Vec3& value);

// Each answers the system's message for the statement it asked for.
std::string createAvoidCommand();
std::string createChangeCommand();
std::string createFireCommand();
std::string createIdleCommand();
std::string createMedicSupportCommand();
std::string createMoveScriptCommand(int32_t moveType);
std::string createScoutCommand();
std::string createTakeCoverCommand();
std::string createIfFlow();
std::string createParallelFlow();
std::string createSerialFlow();
std::string createWhenFlow();
std::string createWhileFlow();

}  // namespace orka::ks::ai
