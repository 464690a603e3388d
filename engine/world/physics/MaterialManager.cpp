#include "engine/world/physics/MaterialManager.h"

#include <cmath>
#include <cstdio>

#include "engine/io/FileInfo.h"
#include "engine/io/StreamHolder.h"
#include "engine/world/IObjectTemplate.h"

namespace orka::tes2::world {

Hook<IMaterialManager*> g_materialManager{"g_materialManager"};

void MaterialManager::setMaterial(uint32_t index) {
  m_materials.try_emplace(index);
  m_selectedMaterial = index;
}

MaterialEntry* MaterialManager::getMaterialEntry(uint32_t index) {
  auto it = m_materials.find(index);
  return it == m_materials.end() ? nullptr : &it->second;
}

MaterialCell* MaterialManager::getCurrentCell() {
  if (m_selectedAttGroup == c_noMaterialSelection || m_selectedDefGroup == c_noMaterialSelection) return nullptr;
  return getOrCreateCell(m_selectedAttGroup, m_selectedDefGroup);
}

MaterialCell* MaterialManager::getOrCreateCell(uint32_t attGroup, uint32_t defGroup) {
  if (attGroup == c_noMaterialSelection || defGroup == c_noMaterialSelection) return nullptr;
  return &m_cells[attGroup][defGroup];
}

MaterialCell* MaterialManager::findCell(uint32_t attGroup, uint32_t defGroup) {
  if (attGroup == c_noMaterialSelection || defGroup == c_noMaterialSelection) return nullptr;
  auto row = m_cells.find(attGroup);
  if (row == m_cells.end()) return nullptr;
  auto cell = row->second.find(defGroup);
  return cell == row->second.end() ? nullptr : &cell->second;
}

MaterialEntry* MaterialManager::resolve(uint32_t index) {
  if (MaterialEntry* entry = getMaterialEntry(index)) return entry;
  return getMaterialEntry(0);
}

// Groups are stored signed, so -1 and "none" are the same group.
MaterialCell* MaterialManager::cellOfPair(uint32_t attacker, uint32_t defender) {
  MaterialEntry* a = resolve(attacker);
  MaterialEntry* b = resolve(defender);
  if (!a || !b) return nullptr;
  return findCell(static_cast<uint32_t>(a->attGroup), static_cast<uint32_t>(b->defGroup));
}

float MaterialManager::getDamageMod(uint32_t attacker, uint32_t defender) {
  MaterialCell* cell = cellOfPair(attacker, defender);
  return cell ? cell->damageMod : m_defaultDamageMod;
}

IObjectTemplate* MaterialManager::getEffectTemplate(uint32_t attacker, uint32_t defender, float value) {
  MaterialCell* cell = cellOfPair(attacker, defender);
  if (!cell || cell->effects.empty()) return nullptr;
  if (cell->effects.size() == 1) return cell->effects.begin()->second;
  // Keys are upper bounds of value bands.
  float clamped = std::isnan(value) ? 0.0f : std::fmin(std::fmax(value, 0.0f), 1.0f);
  auto it = cell->effects.lower_bound(clamped);
  if (it == cell->effects.end()) --it;
  return it->second;
}

float MaterialManager::getMaterialDamage(uint32_t index) {
  MaterialEntry* entry = resolve(index);
  return entry ? entry->damage : 0.0f;
}

float MaterialManager::getMaterialFriction(uint32_t index) {
  MaterialEntry* entry = resolve(index);
  return entry ? entry->friction : 1.0f;
}

float MaterialManager::getMaterialElasticity(uint32_t index) {
  MaterialEntry* entry = resolve(index);
  return entry ? entry->elasticity : 1.0f;
}

float MaterialManager::getMaterialResistance(uint32_t index) {
  MaterialEntry* entry = resolve(index);
  return entry ? entry->resistance : 1.0f;
}

void MaterialManager::addEffect(MaterialCell& cell, const std::string& templateName, float key) {
  IObjectTemplate* effect = g_objectTemplateManager ? g_objectTemplateManager->findTemplate(templateName) : nullptr;
  if (!effect || std::isnan(key)) return;
  cell.effects.emplace(key, effect);
}

void MaterialManager::forgetAllEffectTemplates() {
  for (auto& [attGroup, row] : m_cells)
    for (auto& [defGroup, cell] : row) cell.effects.clear();
}

void MaterialManager::setCell(uint32_t defGroup, float damageMod) {
  if (m_selectedAttGroup == c_noMaterialSelection) return;
  if (MaterialCell* cell = getOrCreateCell(m_selectedAttGroup, defGroup)) cell->damageMod = damageMod;
}

void MaterialManager::setCell(uint32_t defGroup, float damageMod, const char* effectTemplateName) {
  if (m_selectedAttGroup == c_noMaterialSelection) return;
  MaterialCell* cell = getOrCreateCell(m_selectedAttGroup, defGroup);
  if (!cell) return;
  cell->damageMod = damageMod;
  if (effectTemplateName) addEffect(*cell, effectTemplateName, 1.0f);
}

namespace {
void appendf(std::string& out, const char* format, auto... values) {
  char line[512];
  int n = std::snprintf(line, sizeof(line), format, values...);
  if (n > 0) out.append(line, static_cast<size_t>(n) < sizeof(line) ? static_cast<size_t>(n) : sizeof(line) - 1);
}
}  // namespace

std::string MaterialManager::listText() const {
  std::string out;
  for (const auto& [index, entry] : m_materials) {
    appendf(out, "MaterialManager.material %d\n", static_cast<int>(index));
    appendf(out, "MaterialManager.materialDefGroup %d\n", entry.defGroup);
    appendf(out, "MaterialManager.materialAttGroup %d\n", entry.attGroup);
    appendf(out, "MaterialManager.materialDamage %f\n", static_cast<double>(entry.damage));
    appendf(out, "MaterialManager.materialFriction %f\n", static_cast<double>(entry.friction));
    appendf(out, "MaterialManager.materialElasticity %f\n", static_cast<double>(entry.elasticity));
    appendf(out, "MaterialManager.materialResistance %f\n", static_cast<double>(entry.resistance));
  }
  for (const auto& [attGroup, row] : m_cells) {
    appendf(out, "MaterialManager.attGroup %d\n", static_cast<int>(attGroup));
    for (const auto& [defGroup, cell] : row) {
      appendf(out, "MaterialManager.setCell %d %f\n", static_cast<int>(defGroup), static_cast<double>(cell.damageMod));
      // setCell does not select the cell its effects belong to; this line does.
      if (!cell.effects.empty()) appendf(out, "MaterialManager.defGroup %d\n", static_cast<int>(defGroup));
      for (const auto& [key, effect] : cell.effects) {
        out += "MaterialManager.setEffectTemplate " + effect->getName();
        appendf(out, " %f\n", static_cast<double>(key));
      }
    }
  }
  return out;
}

void MaterialManager::dumpMaterialList() {
  io::StreamHolder file;
  if (!file.open("Logs/materialList.con", io::FCCreateAlways, io::FAReadWrite, 0)) return;
  file.writeString(listText());
}

}  // namespace orka::tes2::world
