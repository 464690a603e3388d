#include "ai/bot/console/AIConsoleCommand.h"

#include <cstdio>
#include <cstring>
#include <locale>
#include <sstream>

#include "ai/actionplan/ScriptTypes.h"
#include "ai/bot/console/AIConsole.h"
#include "ai/bot/core/AIEnumerations.h"
#include "ai/bot/main/AIMain.h"
#include "ai/bot/core/IBotManager.h"
#include "ai/bot/navigation/PathfindingMapManager.h"
#include "engine/world/PlayerInputNames.h"
#include "game/templates/GameEnumerations.h"

namespace orka::ks::ai {

namespace {

using tes2::ConsoleValue;

// Reads one word of an enumeration into the int storage; the readers store
// their undefined value for a word they do not know.
template <class Enum>
void readEnumeration(const std::string& text, int32_t& out) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  Enum value{};
  in >> value;
  out = static_cast<int32_t>(value);
}

void readPlayerInput(const std::string& text, int32_t& out) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  tes2::world::readPlayerInputMap(in, out);
}

// The enumerations of the settings and strategy scripts; false for another type.
bool readConfigEnumeration(const char* type, const std::string& text, int32_t& out) {
  using Reader = void (*)(const std::string&, int32_t&);
  static const struct {
    const char* name;
    Reader read;
  } c_readers[] = {
      {c_botLodLevelName, readEnumeration<BotLodLevel>},
      {c_statementTypeName, readEnumeration<BAPStatementType>},
      {c_temperatureTreeNodeName, readEnumeration<TemperatureTreeNode>},
      {c_strategicObjectTypeName, readEnumeration<AIStrategicObject::StrategicObjectType>},
      {c_statusName, readEnumeration<StatusMap::Status>},
      {c_compareTypeName, readEnumeration<StrategyConditionTypes::CompareType>},
      {c_compareName, readEnumeration<StrategyConditionTypes::Compare>},
      {c_conditionSideName, readEnumeration<StrategyConditionTypes::ConditionSide>},
      {c_conditionalName, readEnumeration<StrategyConditionTypes::Conditional>},
      {c_conditionStrengthName, readEnumeration<StrategyConditionTypes::ConditionStrength>},
      {c_scriptFlowTypeName, readEnumeration<ScriptFlowType>},
      {c_scriptCommandTypeName, readEnumeration<ScriptCommandType>},
      {c_scMoveTypeName, readEnumeration<SCMoveType>},
      {c_scriptVariableTypeName, readEnumeration<ScriptVariableType>},
      {c_scriptVariableUpdaterTypeName, readEnumeration<ScriptVariableUpdaterType>},
  };
  for (const auto& reader : c_readers) {
    if (std::strcmp(type, reader.name) != 0) continue;
    reader.read(text, out);
    return true;
  }
  return false;
}

// One word scanned as "x/y/z"; numbers missing at the end count as 0.
void readMapPos(const std::string& text, float* out) {
  std::istringstream in(text);
  std::string word;
  in >> word;
  out[0] = out[1] = out[2] = 0.0f;
  std::sscanf(word.c_str(), "%f/%f/%f", &out[0], &out[1], &out[2]);
}

bool isPlayerInputType(const char* type) {
  return std::strcmp(type, c_playerInputMapName) == 0 || std::strcmp(type, "tes2::io::PlayerInputMap") == 0;
}

}  // namespace

tes2::ConsoleCommandList& aiCommandList() { return tes2::getModuleCommandList("ai"); }

bool aiAlways() { return true; }
bool aiConsoleExists() { return AIConsole::instance() != nullptr; }
bool aiMainExists() { return getAIMain() != nullptr; }
bool aiBotManagerExists() { return IBotManager::instance() != nullptr; }
bool aiPathfindingExists() { return getAIPathfinding() != nullptr; }

void AIConsoleFunction::parseArgument(int index, const std::string& text) {
  const int i = index - 1;
  if (i < 0 || i >= tes2::c_maxConsoleArguments) return;
  const char* type = getArgumentType(i);
  ConsoleValue& value = argumentValue(i);
  if (std::strcmp(type, "tes2::uint") == 0)
    tes2::parseConsoleValue(ConsoleValue::UInt, text, value);
  else if (std::strcmp(type, "tes2::Vec3") == 0 || std::strcmp(type, "tes2::Pos3") == 0)
    tes2::parseConsoleValue(ConsoleValue::Vec3, text, value);
  else if (std::strcmp(type, c_pos2Name) == 0)
    tes2::parseConsoleValue(ConsoleValue::Vec2, text, value);
  else if (std::strcmp(type, c_landingZoneDirectionName) == 0)
    readEnumeration<LandingZoneDirection>(text, value.i);
  else if (std::strcmp(type, c_informationTypeName) == 0)
    readEnumeration<InformationType>(text, value.i);
  else if (std::strcmp(type, c_combatStrengthTypeName) == 0)
    readEnumeration<CombatStrengthType>(text, value.i);
  else if (std::strcmp(type, c_kitTypeName) == 0)
    readEnumeration<KitType>(text, value.i);
  else if (std::strcmp(type, c_radioMessageName) == 0)
    readEnumeration<RadioMessage>(text, value.i);
  else if (std::strcmp(type, c_mapPosName) == 0)
    readMapPos(text, value.v);
  else if (readConfigEnumeration(type, text, value.i))
    return;
  else if (isPlayerInputType(type))
    readPlayerInput(text, value.i);
  else
    tes2::ConsoleFunction::parseArgument(index, text);
}

std::string playerInputName(int32_t input) {
  std::ostringstream out;
  out << static_cast<tes2::io::PlayerInputMap>(input);
  return out.str();
}

AIValueCommand::AIValueCommand(tes2::ConsoleCommandList& list, const AIValueRow& row, Record record)
    : AIConsoleFunction(list, row.name, row.shape == AIValueRow::Property ? tes2::CKProperty : tes2::CKMethod,
                        row.shape == AIValueRow::Property ? row.typeName : "void", {row.typeName},
                        row.shape == AIValueRow::Property ? 0 : 1, 1, nullptr, row.isActive),
      m_row(row),
      m_record(record) {}

void AIValueCommand::execute() {
  setHasResult(false);
  void* record = m_record();
  if (!record) return;
  void* field = m_row.field(record);
  if (argumentCount() == 0) {
    if (m_row.shape != AIValueRow::Property) return;
    switch (m_row.type) {
      case AIValueType::Float:
        setResultFloat(*static_cast<float*>(field));
        break;
      case AIValueType::Int:
      case AIValueType::StrengthType:
        setResultInt(*static_cast<int32_t*>(field));
        break;
      case AIValueType::Bool:
        setResultBool(*static_cast<bool*>(field));
        break;
      case AIValueType::Input:
        setResultText(playerInputName(*static_cast<int32_t*>(field)));
        break;
    }
    return;
  }
  switch (m_row.type) {
    case AIValueType::Float:
      *static_cast<float*>(field) = argFloat(0);
      break;
    case AIValueType::Int:
    case AIValueType::StrengthType:
    case AIValueType::Input:
      *static_cast<int32_t*>(field) = argInt(0);
      break;
    case AIValueType::Bool:
      *static_cast<bool*>(field) = argBool(0);
      break;
  }
}

}  // namespace orka::ks::ai
