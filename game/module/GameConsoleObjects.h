#pragma once
// The console objects of the game layer and the command class all game
// commands use. A command file starts with its object's declaration and
// declares its commands right after it:
//
//   GameConsoleObject s_object(GameConsoleObjectId::GameFull);
//   GameCommand s_runLevel("runLevel", CKMethod, "void", {"std::string"}, 1, 1, &runLevel,
//                          &serverGameExists);
//
// A few commands are declared the plain way: their declaration passes plain
// and they record the object name as written ("Debug") and report not dynamic.
// Static initialisation is per file, so each file declares its own object.
#include <cstdint>

#include "engine/core/ConsoleCommand.h"

namespace orka::ks {

enum class GameConsoleObjectId : uint8_t {
  DebugEndUser,
  DebugFull,
  ToolHandler,
  PlayerStats,
  GameEndUser,
  Chat,
  GameArchive,
  GameFull,
  Admin,
  RendererArchive,
  RendererFull,
  Shadow,
  RendererEndUser,
  Hud,
  ConsoleFull,
  ConsoleEndUser,
  Sound,
  Player,
  Menu,
  Vars,
  GameOperator,
  Count,
};

struct GameConsoleObjectDeclaration {
  const char* name;  // as written; scripts write it with a lower-case first letter
  tes2::ConsoleAccess access;
};

// In declaration order; the same object appears once per access mask.
inline constexpr GameConsoleObjectDeclaration
    c_gameConsoleObjects[static_cast<int>(GameConsoleObjectId::Count)] = {
        {"Debug", 1},    {"Debug", 2},    {"ToolHandler", 2}, {"PlayerStats", 2}, {"Game", 1},
        {"Chat", 1},     {"Game", 4},     {"Game", 2},        {"Admin", 1},       {"Renderer", 4},
        {"Renderer", 2}, {"Shadow", 2},   {"Renderer", 1},    {"Hud", 2},         {"Console", 2},
        {"Console", 1},  {"Sound", 2},    {"Player", 2},      {"Menu", 2},        {"Vars", 2},
        {"Game", tes2::c_fullAccess | tes2::c_operatorAccess},
};

// The game module's command list, which GameModule::init registers.
tes2::ConsoleCommandList& gameCommandList();

// A console object declaration as a static object.
struct GameConsoleObject : tes2::ConsoleObject {
  explicit GameConsoleObject(GameConsoleObjectId id, bool plain = false);
};

// A command of the game layer: appended to the game module's list, under the
// object declared last, dynamic unless that declaration is plain.
class GameCommand : public tes2::ConsoleFunction {
 public:
  GameCommand(const char* name, tes2::ConsoleCommandKind kind, const char* returnType,
              std::initializer_list<const char*> argumentTypes, int minArguments, int maxArguments,
              Execute execute, IsActive isActive = nullptr);
  // A property of one type: the getter runs without an argument, the setter with one.
  GameCommand(const char* name, const char* typeName, Execute getter, Execute setter,
              IsActive isActive = nullptr);
};

}  // namespace orka::ks
