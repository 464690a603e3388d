#include "game/module/GameConsoleObjects.h"

namespace orka::ks {

namespace {

// Constant-initialised, so it is valid whichever file's statics run first.
bool s_plainDeclaration = false;

}  // namespace

tes2::ConsoleCommandList& gameCommandList() { return tes2::getModuleCommandList("game"); }

GameConsoleObject::GameConsoleObject(GameConsoleObjectId id, bool plain)
    : tes2::ConsoleObject(c_gameConsoleObjects[static_cast<int>(id)].name,
                          c_gameConsoleObjects[static_cast<int>(id)].access, plain) {
  s_plainDeclaration = plain;
}

GameCommand::GameCommand(const char* name, tes2::ConsoleCommandKind kind, const char* returnType,
                         std::initializer_list<const char*> argumentTypes, int minArguments,
                         int maxArguments, Execute execute, IsActive isActive)
    : tes2::ConsoleFunction(gameCommandList(), name, kind, returnType, argumentTypes, minArguments,
                            maxArguments, execute, isActive, !s_plainDeclaration) {}

GameCommand::GameCommand(const char* name, const char* typeName, Execute getter, Execute setter,
                         IsActive isActive)
    : tes2::ConsoleFunction(gameCommandList(), name, tes2::CKProperty, typeName, getter, setter,
                            isActive, !s_plainDeclaration) {}

}  // namespace orka::ks
