#pragma once
// The material table: entries by material index, cells by (attack group,
// defence group). Tables only grow; entries and cells are made on selection.
#include <map>
#include <string>

#include "engine/core/RefCounted.h"
#include "engine/world/physics/IMaterialManager.h"

namespace orka::tes2::world {

class MaterialManager final : public RefCounted<IMaterialManager> {
 public:
  IBase* queryInterface(InterfaceId iid) override {
    return iid == IID_IBase || iid == IID_IMaterialManager ? this : nullptr;
  }
  void setMaterial(uint32_t index) override;
  uint32_t getMaterial() override { return m_selectedMaterial; }
  MaterialEntry* getCurrentMaterialEntry() override { return getMaterialEntry(m_selectedMaterial); }
  MaterialEntry* getMaterialEntry(uint32_t index) override;
  void setSpareValue(float value) override { m_spareValue = value; }
  float getSpareValue() override { return m_spareValue; }
  void setDefaultDamageMod(float value) override { m_defaultDamageMod = value; }
  float getDefaultDamageMod() override { return m_defaultDamageMod; }
  void setAttGroup(uint32_t group) override { m_selectedAttGroup = group; }
  uint32_t getAttGroup() override { return m_selectedAttGroup; }
  void setDefGroup(uint32_t group) override { m_selectedDefGroup = group; }
  uint32_t getDefGroup() override { return m_selectedDefGroup; }
  MaterialCell* getCurrentCell() override;
  MaterialCell* getOrCreateCell(uint32_t attGroup, uint32_t defGroup) override;
  MaterialCell* findCurrentCell() override { return findCell(m_selectedAttGroup, m_selectedDefGroup); }
  MaterialCell* findCell(uint32_t attGroup, uint32_t defGroup) override;
  float getDamageMod(uint32_t attacker, uint32_t defender) override;
  IObjectTemplate* getEffectTemplate(uint32_t attacker, uint32_t defender, float value) override;
  float getMaterialDamage(uint32_t index) override;
  float getMaterialFriction(uint32_t index) override;
  float getMaterialElasticity(uint32_t index) override;
  float getMaterialResistance(uint32_t index) override;
  void setCell(uint32_t defGroup, float damageMod, const char* effectTemplateName) override;
  void setCell(uint32_t defGroup, float damageMod) override;
  void placeholder() override {}
  void dumpMaterialList() override;
  void forgetAllEffectTemplates() override;

  // Adds the named template under the key; an unknown name or a key already
  // present changes nothing.
  static void addEffect(MaterialCell& cell, const std::string& templateName, float key);
  // The text of the material list file.
  std::string listText() const;

 private:
  // The entry of the index, else of material 0, else null.
  MaterialEntry* resolve(uint32_t index);
  MaterialCell* cellOfPair(uint32_t attacker, uint32_t defender);

  std::map<uint32_t, MaterialEntry> m_materials;
  uint32_t m_selectedMaterial = c_noMaterialSelection;
  uint32_t m_selectedDefGroup = c_noMaterialSelection;
  uint32_t m_selectedAttGroup = c_noMaterialSelection;
  float m_spareValue = 0.1f;
  float m_defaultDamageMod = 0.0f;
  std::map<uint32_t, std::map<uint32_t, MaterialCell>> m_cells;
};

}  // namespace orka::tes2::world
