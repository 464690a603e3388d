#pragma once
// SupplyDepotTemplate (class and family 38052): a simple object that hands
// out ammunition, heals soldiers and repairs listed vehicles within its
// radius, out of stocks that regenerate.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/world/ObjectTemplate.h"
#include "game/templates/GameTemplateKinds.h"

namespace orka::ks {

class SupplyDepotTemplate : public tes2::world::SimpleObjectTemplate {
 public:
  struct AmmoEntry {
    int32_t type;
    float maxStock;  // -1: unlimited
    float rate;      // rounds per second
    float regeneration;
  };
  struct VehicleEntry {
    std::string templateName;
    float maxStock;  // -1: unlimited
    float repairPoints;
    float regeneration;
  };

  SupplyDepotTemplate() = default;

  ClassId getClassId() override { return CLSID_SupplyDepotTemplate; }
  tes2::world::IObjectTemplate* queryTemplateInterface(uint32_t family) override;
  tes2::world::IObject* createObject() override;
  bool writeScript(tes2::io::IBasicStream* out) override;

  void addAmmoType(int32_t type, int32_t maxStock, float rate, float regeneration) {
    ammo.push_back({type, static_cast<float>(maxStock), rate, regeneration});
  }
  void addVehicleType(const std::string& name, int32_t maxStock, float repairPoints, float regeneration) {
    vehicles.push_back({name, static_cast<float>(maxStock), repairPoints, regeneration});
  }
  void setHealth(int32_t pool, float rate, float regeneration) {
    healthPool = static_cast<float>(pool);
    healthMax = healthPool;
    healRate = rate;
    poolRegeneration = regeneration;
  }

  float radius = 2.0f;
  int32_t team = 0;
  bool workOnVehicles = false;
  bool workOnSoldiers = true;
  std::vector<AmmoEntry> ammo;
  std::vector<VehicleEntry> vehicles;
  float healthPool = -1.0f;  // -1: unlimited
  // Read only while the pool is finite, which takes setHealth.
  float healthMax = -1.0f;
  float healRate = 0.5f;
  float poolRegeneration = 0.25f;
  float serviceInterval = 0.5f;

 protected:
  ~SupplyDepotTemplate() override = default;
};

}  // namespace orka::ks
