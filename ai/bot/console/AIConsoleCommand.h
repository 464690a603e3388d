#pragma once
// What the AI's console objects share: their command list, the availability
// tests of the AI object's commands, a command class that reads the AI's own
// argument types, and a command for one plain value of an active record.
// Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "ai/bot/world/MapPos.h"
#include "engine/core/ConsoleCommand.h"

namespace orka::ks::ai {

// The list the AI module registers with the console.
tes2::ConsoleCommandList& aiCommandList();

// The AI's console objects: scripts, and the operator at a logged-in remote
// console, may run them. Commands that write files stay with full access.
inline constexpr tes2::ConsoleAccess c_aiOperatorAccess = tes2::c_fullAccess | tes2::c_operatorAccess;

// The availability tests of the AI object's commands.
bool aiAlways();
bool aiConsoleExists();
bool aiMainExists();
bool aiBotManagerExists();
bool aiPathfindingExists();

// Reads the argument types the console does not know: "tes2::uint" and
// "tes2::Vec3" as the console reads "uint" and "Vec3" (an unreadable text
// keeps the previous value), the enumerations by the AI's readers into the
// int storage (argInt): ai::InformationType, CombatStrengthType, KitType,
// the player inputs ("io::PlayerInputMap", "tes2::io::PlayerInputMap"), and
// the settings' and strategies' words (BotLodLevel, BAPStatementType, the
// temperature tree nodes, object types, statuses and condition words) and
// the bot scripts' kind words.
class AIConsoleFunction : public tes2::ConsoleFunction {
 public:
  using tes2::ConsoleFunction::ConsoleFunction;

 protected:
  void parseArgument(int index, const std::string& text) override;
};

// A map-plane point argument ("10/20"), read as the console reads "Vec2"
// (argVec2).
inline constexpr const char* c_pos2Name = "tes2::Pos2";
// A map position argument: one word scanned as "x/y/z", missing numbers 0;
// mapPosArgument truncates each toward zero.
inline constexpr const char* c_mapPosName = "ai::MapPos";
inline MapPos mapPosArgument(const tes2::ConsoleFunction& call, int i) {
  const float* v = call.argVector(i);
  return {int32_t(v[0]), int32_t(v[1]), int32_t(v[2])};
}

// A player input id as the AI writes it: the bare name, empty without one.
std::string playerInputName(int32_t input);

enum class AIValueType { Float, Int, Bool, Input, StrengthType };

// One value of an active record. A property reads it without an argument and
// stores one; a setter is a method that only stores.
struct AIValueRow {
  enum Shape { Property, Setter };
  const char* name;
  AIValueType type;
  const char* typeName;
  Shape shape;
  // The value's storage in the record, which the availability test vouches for.
  void* (*field)(void* record);
  tes2::ConsoleFunction::IsActive isActive;
};

class AIValueCommand final : public AIConsoleFunction {
 public:
  // The active record, null when there is none.
  using Record = void* (*)();
  AIValueCommand(tes2::ConsoleCommandList& list, const AIValueRow& row, Record record);

 protected:
  void execute() override;

 private:
  const AIValueRow& m_row;
  Record m_record;
};

// One command per row, in row order, under the current console object.
template <size_t N>
std::vector<std::unique_ptr<AIValueCommand>> makeValueCommands(const AIValueRow (&rows)[N],
                                                              AIValueCommand::Record record) {
  std::vector<std::unique_ptr<AIValueCommand>> commands;
  for (const AIValueRow& row : rows) commands.push_back(std::make_unique<AIValueCommand>(aiCommandList(), row, record));
  return commands;
}

}  // namespace orka::ks::ai
