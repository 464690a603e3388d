#include "ai/bot/behaviour/BehaviourRegistry.h"

#include <new>
#include <type_traits>
#include <utility>

#include "ai/bot/behaviour/BehaviourGenerators.h"
#include "ai/bot/bots/BehaviourIds.h"
#include "ai/bot/core/CheckAllocation.h"
#include "ai/bot/core/IAISettings.h"
#include "ai/bot/core/UtilityCurves.h"

namespace orka::ks::ai {

namespace {

template <class T, class... Args>
std::unique_ptr<T> allocate(Args&&... args) {
  return std::unique_ptr<T>(checkAllocation(new (std::nothrow) T(std::forward<Args>(args)...)));
}

// One factory class per kind: Part is the kind, Generators the classes its
// generator names select.
template <class Part, class... Generators>
class KindFactory final : public BehaviourFactory {
 public:
  std::unique_ptr<BehaviourPart> create(int32_t id, const std::string& generatorName, int32_t behaviourParameter,
                                        KindList kindList, const UtilityCurve* curve,
                                        const float* modifiers) const override {
    std::unique_ptr<BehaviourGenerator> generator;
    bool matched = false;
    ((!matched && generatorName == Generators::c_name ? (matched = true, generator = allocate<Generators>(id), 0) : 0),
     ...);
    uint8_t parameter = uint8_t(behaviourParameter);
    using Gen = std::unique_ptr<BehaviourGenerator>;
    if constexpr (std::is_constructible_v<Part, int32_t, uint8_t, Gen, KindList, const UtilityCurve*, const float*,
                                          int>) {
      return allocate<Part>(id, parameter, std::move(generator), std::move(kindList), curve, modifiers, 0);
    } else if constexpr (std::is_constructible_v<Part, int32_t, uint8_t, Gen, KindList, const UtilityCurve*,
                                                 const float*>) {
      return allocate<Part>(id, parameter, std::move(generator), std::move(kindList), curve, modifiers);
    } else if constexpr (std::is_constructible_v<Part, int32_t, uint8_t, Gen, const UtilityCurve*, const float*>) {
      return allocate<Part>(id, parameter, std::move(generator), curve, modifiers);
    } else {
      return allocate<Part>(id, parameter);
    }
  }
};

template <class Part, class... Generators>
std::pair<const char*, std::unique_ptr<BehaviourFactory>> kind(const char* name) {
  return {name, allocate<KindFactory<Part, Generators...>>()};
}

const std::string c_noName;

}  // namespace

BehaviourRegistry::BehaviourRegistry() : AISingleInstance<BehaviourRegistry>(this) {
  std::pair<const char*, std::unique_ptr<BehaviourFactory>> kinds[] = {
      kind<BBAvoid, BBPAvoidCollision2d, BBPAvoidCollision3d, BBPAvoidCollisionInfantery>("BBAvoid"),
      kind<BBMoveTo, BBPGotoWaypoint2d, BBPGotoWaypointBoat, BBPGotoWaypoint3d, BBPGotoWaypointInfantery>(
          "BBMoveTo"),
      kind<BBMoveToFixed>("BBMoveToFixed"),
      kind<BBMedicAssist, BBPMedicAssist>("BBMedicAssist"),
      kind<BBIdle, BBPIdle2d, BBPIdle3d, BBPIdleInfantery>("BBIdle"),
      kind<BBScout, BBPScout, BBPScoutInfantery>("BBScout"),
      kind<BBFire, BBPFire2d, BBPFireInfantery>("BBFire"),
      kind<BBFire3d, BBPFire3d>("BBFire3d"),
      kind<BBFireInfantery, BBPFireInfantery>("BBFireInfantery"),
      kind<BBFireUnarmed>("BBFireUnarmed"),
      kind<BBFireLargeBore, BBPFire2d, BBPFireInfantery>("BBFireLargeBore"),
      kind<BBFireGuided, BBPFireGuided, BBPFire2d, BBPFireInfantery>("BBFireGuided"),
      kind<BBFireDriver, BBPFire2dDriver>("BBFireDriver"),
      kind<BBRoam, BBPRoam2d, BBPRoam3d>("BBRoam"),
      kind<BBTakeCover, BBPTakeCover>("BBTakeCover"),
      kind<BBTakeCoverInfantry, BBPTakeCoverInfantry>("BBTakeCoverInfantry"),
      kind<BBTakeCover3d, BBPTakeCover3d>("BBTakeCover3d"),
      kind<BBBailOut, BBPBailOut>("BBBailOut"),
      kind<BBChange, BBPChange>("BBChange"),
      kind<BBChangeLandingCraft, BBPChangeLandingCraft>("BBChangeLandingCraft"),
      kind<BBChangeTeleport, BBPChangeTeleport>("BBChangeTeleport"),
  };
  for (auto& [name, factory] : kinds) m_kinds.emplace(name, std::move(factory));
}

BehaviourRegistry::~BehaviourRegistry() = default;

bool BehaviourRegistry::clear() {
  m_ids.clear();
  for (auto& [name, curve] : m_curves)
    if (curve) m_replacedCurves.push_back(std::move(curve));
  m_curves.clear();
  m_names.clear();
  return true;
}

void BehaviourRegistry::setBehaviourName(int32_t id, const std::string& name) {
  IAISettings* settings = IAISettings::instance();
  if (!settings || id < 0 || id >= settings->getNBehaviours()) return;
  if (size_t(id) >= m_names.size()) m_names.resize(size_t(id) + 1);
  m_names[size_t(id)] = name;
  m_ids[name] = id;
}

int32_t BehaviourRegistry::getBehaviourId(const std::string& name) const {
  auto it = m_ids.find(name);
  return it == m_ids.end() ? -1 : it->second;
}

const std::string& BehaviourRegistry::getBehaviourName(int32_t id) const {
  return id >= 0 && size_t(id) < m_names.size() ? m_names[size_t(id)] : c_noName;
}

const BehaviourFactory* BehaviourRegistry::findFactory(const std::string& kindName) const {
  auto it = m_kinds.find(kindName);
  return it == m_kinds.end() ? nullptr : it->second.get();
}

std::vector<std::string> BehaviourRegistry::getKindNames() const {
  std::vector<std::string> names;
  for (const auto& entry : m_kinds) names.push_back(entry.first);
  return names;
}

void BehaviourRegistry::fileCurve(const std::string& name, UtilityCurve* curve) {
  std::unique_ptr<UtilityCurve>& entry = m_curves[name];
  // Parts built earlier still point at the replaced curve: it stays until the registry goes.
  if (entry) m_replacedCurves.push_back(std::move(entry));
  entry.reset(checkAllocation(curve));
}

std::string BehaviourRegistry::createUCConstant(const std::string& name, float c) {
  fileCurve(name, new (std::nothrow) UCConstant(c));
  return "UCConstant created";
}

std::string BehaviourRegistry::createUCLinear(const std::string& name, float slope, float offset) {
  fileCurve(name, new (std::nothrow) UCLinear(slope, offset));
  return "UCLinear created";
}

std::string BehaviourRegistry::createUCXInverse(const std::string& name, float a, float b, float c, float d) {
  fileCurve(name, new (std::nothrow) UCXInverse(a, b, c, d));
  return "UCXInverse created";
}

const UtilityCurve* BehaviourRegistry::findCurve(const std::string& name) const {
  auto it = m_curves.find(name);
  return it == m_curves.end() ? nullptr : it->second.get();
}

int32_t behaviourIdOf(const std::string& name) {
  BehaviourRegistry* registry = getBehaviourRegistry();
  return registry ? registry->getBehaviourId(name) : -1;
}

}  // namespace orka::ks::ai
