#pragma once
// SupplyDepot: on the server, every service interval it hands out ammunition
// to the fire arms of soldiers and vehicles within its radius, heals soldiers
// from its health pool and repairs vehicles of its listed types, each out of
// stocks that regenerate; optionally for one team only. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/world/SimpleObject.h"

namespace orka::tes2::world {
class IPlayer;
}

namespace orka::ks {

class SupplyDepotTemplate;

class SupplyDepotImpl : public tes2::world::SimpleObjectImpl {
 public:
  void start() override;
  void stop() override;
  void update(float tickTime, uint32_t updateFlags) override;

  // Stocks, countdowns and the pool back to the template's; a new phase.
  void restart();
  // One service step over dt seconds.
  void service(float dt);

  // What the HUD shows for the player whose view is shown.
  bool canHeal();
  bool canRepair();
  bool canResupply();
  bool repairsVehicleOf(tes2::world::IPlayer* player);
  bool healsPlayer(tes2::world::IPlayer* player);
  bool resuppliesPlayer(tes2::world::IPlayer* player);

  struct AmmoState {
    float stock;  // -1: unlimited
    int32_t due = 0;
    float countdown = 0.0f;
    // Set in a step in which the countdown ran out.
    bool dueNow = false;
  };
  struct VehicleState {
    float stock;  // -1: unlimited
    int32_t templateId;
  };
  const std::vector<AmmoState>& ammoStates() const { return m_ammo; }
  const std::vector<VehicleState>& vehicleStates() const { return m_vehicles; }
  float getHealthPool() const { return m_pool; }
  int32_t getTeam() const { return m_team; }
  double getLastServiceTime() const { return m_lastService; }

 protected:
  explicit SupplyDepotImpl(tes2::world::IObjectTemplate* objectTemplate);
  ~SupplyDepotImpl() override = default;
  // Runs from the shell's last release.
  void teardown();

 private:
  SupplyDepotTemplate* depotTemplate() const;
  void resetStocks();
  void drawPhase();
  bool servesTeam(int32_t team) const { return m_team == 0 || m_team == team; }
  bool inRadius(tes2::world::IObject* target);
  void serveSoldiers();
  void serveVehicles();
  void giveAmmo(tes2::world::IObject* target);
  void heal(tes2::world::IObject* soldier);
  void repair(tes2::world::IObject* vehicle);
  bool holdsMatchingFireArm(tes2::world::IObject* controlled);

  int32_t m_team = 0;
  std::vector<AmmoState> m_ammo;
  // Finite pools keep their fractions: an integer pool would never refill at
  // a quarter point per second.
  float m_pool = -1.0f;
  std::vector<VehicleState> m_vehicles;
  float m_healAmount = 0.0f;
  bool m_servesVehicles = false;
  bool m_roundsDue = false;
  bool m_heals = false;
  double m_lastService = 0.0;
};

using SupplyDepot = tes2::world::ObjectShell<SupplyDepotImpl, tes2::world::CLSID_PlayerObject>;

}  // namespace orka::ks
