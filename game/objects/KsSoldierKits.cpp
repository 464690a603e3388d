// The soldier's kits: taking a kit apart into items and bone-bound kit
// parts, putting everything back into it and laying it on the ground, and
// the kit's item order when choosing what to hold.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/ConsoleCommand.h"
#include "engine/core/Debug.h"
#include "engine/core/StringUtil.h"
#include "engine/geom/BoneNames.h"
#include "engine/geom/ITerrain.h"
#include "engine/geom/Skeleton.h"
#include "engine/world/IObjectFilter.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPlayer.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/SimpleObject.h"
#include "engine/world/ISoundObject.h"
#include "engine/world/WorldFunctions.h"
#include "game/objects/FireArms.h"
#include "game/objects/IItem.h"
#include "game/objects/KitServices.h"
#include "game/objects/KsSoldier.h"
#include "game/objects/SoldierServices.h"
#include "game/templates/ActiveKitPartTemplate.h"
#include "game/templates/FireArmsTemplate.h"
#include "game/templates/GameTemplateModule.h"
#include "game/templates/KitPartTemplate.h"
#include "game/templates/KitTemplate.h"
#include "game/templates/KsSoldierTemplate.h"

namespace orka::ks {

using namespace tes2::world;
using tes2::Mat4;
using tes2::Vec3;

tes2::Hook<IKitSession*> g_kitSession{"g_kitSession"};

namespace {

constexpr int32_t c_flagIndex = 7;
constexpr float c_groundSearchDepth = 1000.0f;

std::string templateName(IObject* object) {
  return object && object->getTemplate() ? object->getTemplate()->getName() : std::string();
}

IItem* itemOf(IObject* object) { return object ? tes2::queryAs<IItem>(object, IID_IItem) : nullptr; }

bool isKitPartObject(IObject* object) {
  const ClassId id = templateClassOf(object);
  return id == CLSID_KitPartTemplate || id == CLSID_ActiveKitPartTemplate;
}

KitPartTemplate* kitPartTemplateOf(IObject* object) {
  IObjectTemplate* t = object ? object->getTemplate() : nullptr;
  return t ? static_cast<KitPartTemplate*>(t->queryTemplateInterface(CLSID_KitPartTemplate)) : nullptr;
}

ActiveKitPartTemplate* activeKitPartTemplateOf(IObject* object) {
  IObjectTemplate* t = object ? object->getTemplate() : nullptr;
  return t ? static_cast<ActiveKitPartTemplate*>(t->queryTemplateInterface(CLSID_ActiveKitPartTemplate)) : nullptr;
}

KitTemplate* kitTemplateOf(IObject* object) {
  IObjectTemplate* t = object ? object->getTemplate() : nullptr;
  return t ? static_cast<KitTemplate*>(t->queryTemplateInterface(CLSID_KitTemplate)) : nullptr;
}

// Root collision objects that are not vehicle positions or soldiers.
class GroundFilter final : public IObjectFilter {
 public:
  bool accept(IObject* object) override {
    return (object->getFlags() & c_mask) == c_mask && !object->queryInterface(IID_IPlayerControlObject);
  }
  uint32_t getFlags() override { return c_mask; }
  bool acceptSecondary(IObject*) override { return true; }

 private:
  static constexpr uint32_t c_mask = OFRoot | OFCollision;
};

}  // namespace

void stopKitPartSound(IObject* part) {
  if (templateClassOf(part) != CLSID_ActiveKitPartTemplate) return;
  auto* simple = dynamic_cast<SimpleObjectImpl*>(part);
  if (ISoundObject* sound = simple ? simple->getSoundObject() : nullptr) sound->stop();
}

IObject* KsSoldierImpl::findObjectById(int32_t id) {
  if (id == -1 || !g_objectManager) return nullptr;
  if (IObject* object = g_objectManager->getObjectById(id)) return object;
  return g_objectManager->getNonCollisionObjectById(id);
}

bool KsSoldierImpl::addKitPart(IObject* object, int32_t boneId, int32_t boneCount) {
  if (!object) return false;
  const uint16_t bone = m_displaySkeleton ? m_displaySkeleton->findBone(static_cast<uint16_t>(boneId))
                                          : tes2::geom::Skeleton::c_noBone;
  if (bone == tes2::geom::Skeleton::c_noBone) {
    ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "")
        << "addKitPart: " << templateName(object) << " bone not found: \""
        << tes2::geom::BoneNames::instance().getName(static_cast<int16_t>(boneId)) << "\"";
    return false;
  }
  addChild(object);
  m_boneChildren.push_back({object, bone, boneCount});
  return true;
}

bool KsSoldierImpl::removeKitPart(IObject* object) {
  if (!object) return false;
  auto found = std::find_if(m_boneChildren.begin(), m_boneChildren.end(),
                            [object](const SoldierBoneChild& child) { return child.object == object; });
  if (found == m_boneChildren.end()) return false;
  removeChild(object);
  m_boneChildren.erase(found);
  return true;
}

bool KsSoldierImpl::addKitPartObject(IObject* part) {
  if (!isKitPartObject(part)) return false;
  // The side picks the part's geometry.
  if (m_player) part->setTeamByte(static_cast<uint8_t>(team));
  // The soldier's own kit parts are not drawn in first person.
  if (m_firstPerson)
    part->setFlags(OFDisabled, 0);
  else
    part->setFlags(0, OFDisabled);
  KitPartTemplate* t = kitPartTemplateOf(part);
  if (!t || !addKitPart(part, t->getBoneId(), t->getCopyLinksCount())) return false;
  kitPartIds.push_back(part->getId());
  if (templateClassOf(part) == CLSID_ActiveKitPartTemplate) activeKitParts.push_back(part);
  return true;
}

bool KsSoldierImpl::addKit(IObject* kit) {
  if (!kit) return false;
  if (currentKit != -1) dropKit();
  // Children the soldier cannot take go back into the kit at the end, so
  // the walk over the kit's first child ends.
  std::vector<IObject*> setAside;
  while (IObject* child = kit->getFirstChild()) {
    kit->removeChild(child);
    if (itemOf(child)) {
      // An item the holder refuses would otherwise be lost with no parent.
      if (!addItem(child, -1)) setAside.push_back(child);
    } else if (isKitPartObject(child)) {
      if (!addKitPartObject(child))
        ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "Unable to add kitPart <" << templateName(child) << "> to Soldier!";
    } else {
      ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "Unknown part in kit!";
      setAside.push_back(child);
    }
  }
  for (IObject* child : setAside) kit->addChild(child);

  if (g_kitSession) {
    const std::string name = templateName(kit);
    for (const auto& [key, kitName] : g_kitSession->getKitTable()) {
      if (!tes2::equalsNoCase(kitName, name)) continue;
      kitType = key & 0xFF;
      break;
    }
  }
  currentKit = kit->getId();
  IItem* kitItem = itemOf(kit);
  if (m_player && kitItem) kitItem->setOwnerId(m_player->getId());
  if (AIComponent* ai = rootAi()) {
    ai->onWeaponsChanged();
    KitTemplate* t = kitTemplateOf(kit);
    if (g_kitSession && t) g_kitSession->fillAiKitTemplate(t->kitType, ai);
  }
  enableItem(2);
  selectPreferredItem();
  if (m_soldierTemplate) {
    lowerState = m_soldierTemplate->defaultAnimationStates[0];
    upperState = m_soldierTemplate->defaultAnimationStates[1];
    bodyStates[c_lowerBody].reset(lowerState);
    bodyStates[c_upperBody].reset(upperState);
  }
  if (speechQueue.empty()) {
    const int32_t faceLook = stateIndex("FaceLook");
    if (faceLook >= 0) setFaceState(faceLook, false);
  }
  enableItem(3);
  kit->setPosition({});
  if (kitItem) kitItem->deactivate();
  for (IObject* weapon : weapons)
    if (auto* arms = weapon ? dynamic_cast<FireArmsImpl*>(weapon) : nullptr) arms->setSpawnSuppressed(false);
  return true;
}

Mat4 KsSoldierImpl::kitPlacement() {
  Mat4 placed = getTransform();
  const Vec3 position = getPosition();
  bool found = false;
  float height = position.y;
  Vec3 normal(0.0f, 1.0f, 0.0f);
  if (tes2::geom::gTerrain) {
    height = tes2::geom::gTerrain->getHeightAndNormal(position.x, position.z, normal);
    found = true;
  }
  GroundFilter filter;
  IObject* hit = nullptr;
  Vec3 point, hitNormal;
  if (g_objectManager &&
      g_objectManager->findObjectOnLine(hit, point, hitNormal, nullptr, position,
                                        Vec3(0.0f, -c_groundSearchDepth, 0.0f), &filter) &&
      hit && (!found || std::fabs(position.y - point.y) < std::fabs(position.y - height))) {
    height = point.y;
    normal = hitNormal;
  }
  // Keep the heading: the side axis stays, the up axis follows the surface.
  Vec3 up = normal;
  if (up.normalize() != tes2::c_mathOk) up = Vec3(0.0f, 1.0f, 0.0f);
  Vec3 forward = tes2::cross(placed.row(0), up);
  if (forward.normalize() != tes2::c_mathOk) forward = placed.row(2);
  Vec3 side = tes2::cross(up, forward);
  side.normalize();
  placed.setRow(0, side, 0.0f);
  placed.setRow(1, up, 0.0f);
  placed.setRow(2, forward, 0.0f);
  placed.setRow(3, Vec3(position.x, height, position.z), 1.0f);
  return placed;
}

bool KsSoldierImpl::dropKit() {
  IObject* kit = findObjectById(currentKit);
  if (!kit) {
    weaponsChanged();
    return false;
  }
  if (activeItemObject()) removeItem(activeItem);
  for (size_t i = 0; i < m_weaponIds.size(); ++i)
    if (static_cast<int32_t>(i) != c_flagIndex) m_weaponIds[i] = -1;

  // A carried flag stays with the soldier; everything else goes back.
  IObject* flag = nullptr;
  for (IObject* weapon : weapons) {
    if (!weapon) continue;
    if (templateClassOf(weapon) == CLSID_FlagTemplate) {
      flag = weapon;
      continue;
    }
    if (IObject* parent = weapon->getParent()) parent->removeChild(weapon);
    kit->addChild(weapon);
  }
  weapons.clear();
  if (flag) weapons.push_back(flag);

  for (int32_t id : kitPartIds) {
    IObject* part = getFirstChild();
    while (part && part->getId() != id) part = part->getNextSibling();
    if (!part) {
      ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "kitpart not found connected to soldier, objectId:" << id;
      continue;
    }
    if (!removeKitPart(part))
      ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "kitpart not found connected to soldier: " << templateName(part);
    part->setFlags(OFDisabled, 0);
    kit->addChild(part);
    if (auto active = std::find(activeKitParts.begin(), activeKitParts.end(), part); active != activeKitParts.end()) {
      activeKitParts.erase(active);
      stopKitPartSound(part);
    }
  }
  kitPartIds.clear();

  const Mat4 placed = kitPlacement();
  IItem* kitItem = itemOf(kit);
  if (kitItem) kitItem->activate();
  kit->setTransform(placed);
  if (kitItem) kitItem->setOwnerId(-1);
  currentKit = -1;
  weaponsChanged();
  activeItem = -1;
  return true;
}

void KsSoldierImpl::addKitByName(const std::string& name) {
  IObjectTemplate* t = g_objectTemplateManager ? g_objectTemplateManager->findTemplate(name) : nullptr;
  IObject* kit = t ? t->createObject() : nullptr;
  if (!kit) return;
  kit->start();
  dropKit();
  addKit(kit);
}

float KsSoldierImpl::getKitPartDamping() {
  float damping = 1.0f;
  bool any = false;
  for (IObject* part : activeKitParts) {
    ActiveKitPartTemplate* t = activeKitPartTemplateOf(part);
    if (!t) continue;
    damping = any ? std::min(damping, t->damping) : t->damping;
    any = true;
  }
  return damping;
}

std::vector<int32_t> KsSoldierImpl::gearIds() {
  std::vector<int32_t> gear;
  for (IObject* weapon : weapons)
    if (weapon && templateClassOf(weapon) != CLSID_FlagTemplate) gear.push_back(weapon->getId());
  if (IObject* kit = getCurrentKitObject()) gear.push_back(kit->getId());
  return gear;
}

std::vector<int32_t> KsSoldierImpl::kitItemOrder() {
  KitTemplate* t = kitTemplateOf(findObjectById(currentKit));
  return t ? t->itemIndexes : std::vector<int32_t>{};
}

}  // namespace orka::ks
