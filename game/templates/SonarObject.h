#pragma once
// SonarObject: a sonar on a vehicle. It stays hidden and idle until the
// vehicle's control object switches its updates on (a player took the
// vehicle). A scanning sonar pings the faster the nearer the nearest active
// passive sonar of another team is; every sonar gives the minimap its
// contacts below (or, in radar mode, above) it.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/world/Culler.h"
#include "engine/world/SimpleObject.h"

namespace orka::ks {

class SonarObjectTemplate;

// The phase bit in which sonars do nothing.
constexpr uint32_t c_sonarIdlePhase = 0x4;
constexpr float c_sonarScanInterval = 0.1f;

class SonarObjectImpl : public tes2::world::SimpleObjectImpl {
 public:
  using Contact = std::pair<tes2::world::IObject*, float>;  // the object and its intensity

  void update(float tickTime, uint32_t updateFlags) override;

  // Looks for targets among the roots within the detection radius.
  void scan();
  // The same over a given candidate list (what the object query found).
  void scanAmong(const tes2::world::ObjectList& candidates);
  // Refills list with the armoured roots within range below (radar: above).
  void collectContacts(std::vector<Contact>& contacts);
  void collectContactsAmong(const tes2::world::ObjectList& candidates, std::vector<Contact>& contacts);

  float getPingTimer() const { return m_pingTimer; }
  float getScanTimer() const { return m_scanTimer; }

 protected:
  explicit SonarObjectImpl(tes2::world::IObjectTemplate* objectTemplate);
  ~SonarObjectImpl() override = default;

 private:
  // The local player sits at a sonar or submarine position.
  static bool localPlayerListens();

  SonarObjectTemplate* m_template;
  float m_scanTimer = 0.0f;
  float m_pingTimer = 0.0f;  // 0: no ping pending
};

using SonarObject = tes2::world::ObjectShell<SonarObjectImpl, tes2::world::CLSID_PlayerObject>;

// The first sonar among the object's descendants: each child's own subtree
// before its next sibling. Null when there is none.
tes2::world::IObject* findSonar(tes2::world::IObject* object);
// The team the object's player control interface reports; -1 without one.
int32_t controlTeamOf(tes2::world::IObject* object);

}  // namespace orka::ks
