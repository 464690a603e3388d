#pragma once
// The one table of surface materials: per material its groups, damage,
// friction, elasticity and resistance; per (attack group, defence group) cell
// a damage modifier and effect templates keyed by strength.
#include <cstdint>
#include <map>

#include "engine/core/Hook.h"
#include "engine/core/IBase.h"

namespace orka::tes2::world {

class IObjectTemplate;

constexpr InterfaceId IID_IMaterialManager = 50350;
constexpr ClassId CLSID_MaterialManager = 50351;

// No material or group selected.
constexpr uint32_t c_noMaterialSelection = 0xffffffffu;

struct MaterialEntry {
  int32_t defGroup = -1;
  int32_t attGroup = -1;
  float damage = 0.0f;
  float friction = 1.0f;
  float elasticity = 0.0f;
  float resistance = 0.01f;
};

struct MaterialCell {
  float damageMod = 1.0f;
  // Templates belong to the template manager.
  std::map<float, IObjectTemplate*> effects;
};

class IMaterialManager : public IBase {
 public:
  virtual void setMaterial(uint32_t index) = 0;
  virtual uint32_t getMaterial() = 0;
  virtual MaterialEntry* getCurrentMaterialEntry() = 0;
  virtual MaterialEntry* getMaterialEntry(uint32_t index) = 0;
  virtual void setSpareValue(float value) = 0;
  virtual float getSpareValue() = 0;
  virtual void setDefaultDamageMod(float value) = 0;
  virtual float getDefaultDamageMod() = 0;
  virtual void setAttGroup(uint32_t group) = 0;
  virtual uint32_t getAttGroup() = 0;
  virtual void setDefGroup(uint32_t group) = 0;
  virtual uint32_t getDefGroup() = 0;
  virtual MaterialCell* getCurrentCell() = 0;
  virtual MaterialCell* getOrCreateCell(uint32_t attGroup, uint32_t defGroup) = 0;
  virtual MaterialCell* findCurrentCell() = 0;
  virtual MaterialCell* findCell(uint32_t attGroup, uint32_t defGroup) = 0;
  virtual float getDamageMod(uint32_t attacker, uint32_t defender) = 0;
  virtual IObjectTemplate* getEffectTemplate(uint32_t attacker, uint32_t defender, float value) = 0;
  virtual float getMaterialDamage(uint32_t index) = 0;
  virtual float getMaterialFriction(uint32_t index) = 0;
  virtual float getMaterialElasticity(uint32_t index) = 0;
  virtual float getMaterialResistance(uint32_t index) = 0;
  virtual void setCell(uint32_t defGroup, float damageMod, const char* effectTemplateName) = 0;
  virtual void setCell(uint32_t defGroup, float damageMod) = 0;
  virtual void placeholder() = 0;
  virtual void dumpMaterialList() = 0;
  // The cells name their effects by pointer: when the templates go, so must the entries.
  virtual void forgetAllEffectTemplates() = 0;
};

// The material manager; null until the application creates it.
extern Hook<IMaterialManager*> g_materialManager;

}  // namespace orka::tes2::world
