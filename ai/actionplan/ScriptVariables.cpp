#include "ai/actionplan/ScriptVariables.h"

#include <functional>
#include <new>
#include <type_traits>

#include "ai/bot/core/AIEnumerations.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/core/CheckAllocation.h"

namespace orka::ks::ai {

namespace {

// Compares the values of two variables of one class; Bool and Info as
// unsigned, Int signed, Float as floats, Bot by address.
template <class V>
class TypedComparer final : public ScriptComparer {
 public:
  using ScriptComparer::ScriptComparer;

 protected:
  int order() const override {
    const auto& a = static_cast<const V&>(m_first).value;
    const auto& b = static_cast<const V&>(m_second).value;
    using T = std::decay_t<decltype(a)>;
    if (std::less<T>()(a, b)) return -1;
    if (std::less<T>()(b, a)) return 1;
    return 0;
  }
};

template <class V>
ScriptComparer* make(int32_t compareType, ScriptVariable& first, ScriptVariable& second, ScriptBool& result) {
  return checkAllocation(new (std::nothrow) TypedComparer<V>(compareType, first, second, result));
}

void finish(bool& pop, bool& stop, bool& ok, int32_t& childIndex) {
  pop = true;
  stop = true;
  ok = true;
  childIndex = -1;
}

}  // namespace

ScriptComparer* ScriptComparer::create(int32_t compareType, ScriptVariable& first, ScriptVariable& second,
                                       ScriptBool& result) {
  switch (first.getType()) {
    case SVTBool:
      return make<ScriptBool>(compareType, first, second, result);
    case SVTBot:
      return make<ScriptBot>(compareType, first, second, result);
    case SVTFloat:
      return make<ScriptFloat>(compareType, first, second, result);
    case SVTInfo:
      return make<ScriptInfo>(compareType, first, second, result);
    case SVTInt:
      return make<ScriptInt>(compareType, first, second, result);
    default:
      return nullptr;
  }
}

void ScriptComparer::execute(bool& pop, bool& stop, bool& ok, float, int32_t& childIndex, std::string& message) {
  finish(pop, stop, ok, childIndex);
  const int o = order();
  switch (m_compareType) {
    case SCLess:
      m_result.value = o < 0;
      break;
    case SCGreater:
      m_result.value = o > 0;
      break;
    case SCLessEqual:
      m_result.value = o <= 0;
      break;
    case SCGreaterEqual:
      m_result.value = o >= 0;
      break;
    case SCEqual:
      m_result.value = o == 0;
      break;
    case SCNotEqual:
      m_result.value = o != 0;
      break;
    default:
      message = "Unknown comparetype in comparer.";
      break;
  }
}

void ScriptBotUpdater::execute(bool& pop, bool& stop, bool& ok, float, int32_t& childIndex, std::string&) {
  update();
  finish(pop, stop, ok, childIndex);
}

void ScriptBotUpdater::update() {
  AIObjectInformation* object = m_bot.isDisabled() ? nullptr : resolveAIObject(m_bot.getObjectHandle());
  switch (getSubtype()) {
    case SVUBotExists:
      static_cast<ScriptBool&>(m_target).value = object != nullptr;
      break;
    case SVUBotPosition:
      static_cast<ScriptVec3&>(m_target).value = object ? object->getPosition() : tes2::Vec3(0, 0, 0);
      break;
    case SVUBotHealth: {
      // The object's condition comes from its Physical part; one without it counts as whole.
      const InformationPart* physical = object ? object->getPart(0) : nullptr;
      static_cast<ScriptFloat&>(m_target).value = !object ? 0.0f : physical ? physical->getRatio() : 1.0f;
      break;
    }
    case SVUBotVehicle:
      static_cast<ScriptInfo&>(m_target).value = object ? m_bot.getObjectHandle() : c_noAIObjectHandle;
      break;
    default:
      break;
  }
}

}  // namespace orka::ks::ai
