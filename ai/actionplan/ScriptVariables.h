#pragma once
// The variables of a bot script, and the updaters that write them: comparers
// of two variables and bot updaters. An updater stands in the tree as a
// statement or runs every frame as a global updater of its script.
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "ai/actionplan/ScriptStatement.h"
#include "ai/actionplan/ScriptTypes.h"
#include "ai/bot/core/HandleTable.h"
#include "engine/core/Vec.h"

namespace orka::ks::ai {

class Bot;

class ScriptVariable {
 public:
  ScriptVariable(ScriptVariableType type, std::string name) : m_type(type), m_name(std::move(name)) {}
  virtual ~ScriptVariable() = default;
  ScriptVariableType getType() const { return m_type; }
  const std::string& getName() const { return m_name; }
  // The first byte of the value: what a flow tests as its conditional.
  virtual bool isTrue() const = 0;

 private:
  ScriptVariableType m_type;
  std::string m_name;
};

template <class T, ScriptVariableType Type>
class ScriptValue final : public ScriptVariable {
 public:
  ScriptValue(std::string name, T start) : ScriptVariable(Type, std::move(name)), value(start) {}
  bool isTrue() const override {
    unsigned char first = 0;
    std::memcpy(&first, &value, 1);
    return first != 0;
  }
  T value;
};

using ScriptBool = ScriptValue<uint8_t, SVTBool>;
// The bot the variable holds; null for none.
using ScriptBot = ScriptValue<Bot*, SVTBot>;
using ScriptFloat = ScriptValue<float, SVTFloat>;
using ScriptInfo = ScriptValue<AIObjectHandle, SVTInfo>;
using ScriptInt = ScriptValue<int32_t, SVTInt>;
using ScriptVec3 = ScriptValue<tes2::Vec3, SVTVec3>;

// Base of the updaters: always closeable and full, takes no child.
class ScriptVariableUpdater : public ScriptStatement {
 public:
  explicit ScriptVariableUpdater(int32_t kind) : m_kind(kind) {}
  ScriptStatementKind getKind() const override { return SSKUpdater; }
  bool isReadyToClose() const override { return true; }
  bool isFull() const override { return true; }
  int32_t getSubtype() const override { return m_kind; }

 private:
  int32_t m_kind;
};

// Writes (first OP second) into a Bool variable; the variables belong to the script.
class ScriptComparer : public ScriptVariableUpdater {
 public:
  static constexpr int32_t c_kind = 5;
  ScriptComparer(int32_t compareType, ScriptVariable& first, ScriptVariable& second, ScriptBool& result)
      : ScriptVariableUpdater(c_kind), m_first(first), m_second(second), m_compareType(compareType), m_result(result) {}
  // The comparer of the variables' element type; null for Vec3 and unknown types.
  static ScriptComparer* create(int32_t compareType, ScriptVariable& first, ScriptVariable& second, ScriptBool& result);
  void execute(bool& pop, bool& stop, bool& ok, float time, int32_t& childIndex, std::string& message) override;

 protected:
  // -1 less, 0 equal, 1 greater: first against second.
  virtual int order() const = 0;

  ScriptVariable& m_first;
  ScriptVariable& m_second;

 private:
  int32_t m_compareType;
  ScriptBool& m_result;
};

// Copies a fact about one bot into a variable every time it runs.
class ScriptBotUpdater : public ScriptVariableUpdater {
 public:
  // kind: BotExists, BotPosition, BotHealth or BotVehicle.
  ScriptBotUpdater(int32_t kind, Bot& bot, ScriptVariable& target)
      : ScriptVariableUpdater(kind), m_bot(bot), m_target(target) {}
  void execute(bool& pop, bool& stop, bool& ok, float time, int32_t& childIndex, std::string& message) override;
  // Writes the value now.
  void update();

 private:
  Bot& m_bot;
  ScriptVariable& m_target;
};

}  // namespace orka::ks::ai
