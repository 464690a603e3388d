// The name tags' view of the running game.
#include "app/WorldNameTags.h"

#include <algorithm>
#include <set>

#include "app/AppHosts.h"
#include "app/GameDisplay.h"
#include "app/Setup.h"
#include "engine/core/Mat4.h"
#include "engine/geom/ICollision.h"
#include "engine/geom/ITerrain.h"
#include "engine/world/IArmor.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectFilter.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPlayer.h"
#include "engine/world/IPlayerControlObject.h"
#include "engine/world/ISoldierView.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/WorldFunctions.h"
#include "game/players/KsPlayer.h"

namespace orka::ks {

using tes2::Vec3;
using tes2::world::IObject;
using tes2::world::IPlayer;
using tes2::world::IPlayerControlObject;

namespace {

constexpr uint32_t c_collisionFlag = 0x200;
constexpr uint32_t c_disabledFlag = 0x1;
constexpr float c_labelHeight = 1.5f;

bool isSoldier(IObject* object) {
  tes2::world::IObjectTemplate* t = object ? object->getTemplate() : nullptr;
  return t && t->getClassId() == tes2::world::CLSID_KsSoldierTemplate;
}

bool isControlObjectTemplate(IObject* object) {
  tes2::world::IObjectTemplate* t = object ? object->getTemplate() : nullptr;
  return t && t->getClassId() == tes2::world::CLSID_PlayerControlObjectTemplate;
}

// The first object from this one up its parents that is a player control object.
IPlayerControlObject* controlUp(IObject* object) {
  for (IObject* o = object; o; o = o->getParent()) {
    if (auto* pco = tes2::queryAs<IPlayerControlObject>(o, tes2::world::IID_IPlayerControlObject)) return pco;
  }
  return nullptr;
}

tes2::world::IArmor* armourOf(IObject* object) {
  return object ? static_cast<tes2::world::IArmor*>(
                      object->getComponent(tes2::world::CIArmor, tes2::world::IID_IArmor))
                : nullptr;
}

int32_t armourPercent(tes2::world::IArmor* armour) {
  if (!armour || !(armour->getMaxHitPoints() > 0.0f)) return 0;
  return static_cast<int32_t>(armour->getHitPoints() / armour->getMaxHitPoints() * 100.0f);
}

// Above the object: its name-tag offset turned with it, then 1.5 along its up vector.
Vec3 labelAnchor(IObject* control) {
  const tes2::Mat4& m = control->getTransform();
  Vec3 anchor = control->getPosition();
  if (IPlayerControlObject* pco = controlUp(control)) {
    const Vec3 offset = pco->getNameTagOffset();
    if (!(offset == Vec3())) anchor = anchor + m.row(0) * offset.x + m.row(1) * offset.y + m.row(2) * offset.z;
  }
  return anchor + m.row(1) * c_labelHeight;
}

}  // namespace

class WorldNameTags::Tag final : public INameTagPlayer {
 public:
  explicit Tag(IPlayer* p) : player(p) {}
  const std::string& name() override { return player->getName(); }
  int32_t team() override { return ks() ? ks()->getTeam() : -1; }
  bool alive() override { return ks() && ks()->isAlive(); }
  bool tagged() override { return ks() && ks()->getTagMark(); }
  bool medicRequested() override { return ks() && ks()->needsMedic(); }
  bool repairRequested() override { return ks() && ks()->needsRepairs(); }
  float& nameTagVisibility() override { return visibility; }
  float& nameTagAim() override { return aim; }
  bool controlPlacement(Vec3& position, Vec3& anchor) override {
    IObject* control = player->getVehicle();
    if (!control || (control->getFlags() & c_disabledFlag)) return false;
    position = control->getPosition();
    anchor = labelAnchor(control);
    return true;
  }
  bool controlIsSoldier() override { return isSoldier(player->getVehicle()); }
  bool ownObjectIsSoldier() override { return ks() && isSoldier(ks()->getDefaultVehicle()); }
  int32_t healthPercent() override { return ks() ? armourPercent(armourOf(ks()->getDefaultVehicle())) : 0; }
  int32_t vehiclePercent() override {
    IObject* control = player->getVehicle();
    tes2::world::IArmor* armour = armourOf(control);
    if (!armour) armour = armourOf(tes2::world::getRootParent(control));
    return armourPercent(armour);
  }
  KsPlayer* ks() { return asKsPlayer(player); }

  IPlayer* player;
  float visibility = 0.0f;
  float aim = 0.0f;
};

WorldNameTags::WorldNameTags() = default;
WorldNameTags::~WorldNameTags() = default;

bool WorldNameTags::hasPlayers() { return tes2::world::g_playerManager != nullptr; }

WorldNameTags::Tag* WorldNameTags::tagOf(IPlayer* player) {
  if (!player) return nullptr;
  std::unique_ptr<Tag>& tag = m_tags[player];
  if (!tag) tag = std::make_unique<Tag>(player);
  return tag.get();
}

INameTagPlayer* WorldNameTags::localPlayer() {
  return hasPlayers() ? tagOf(tes2::world::g_playerManager->getLocalPlayer()) : nullptr;
}

const std::vector<INameTagPlayer*>& WorldNameTags::players() {
  m_list.clear();
  if (!hasPlayers()) {
    m_tags.clear();
    return m_list;
  }
  const std::vector<IPlayer*>& list = tes2::world::g_playerManager->getPlayerList();
  // Players that left take their values with them.
  const std::set<IPlayer*> present(list.begin(), list.end());
  std::erase_if(m_tags, [&](const auto& entry) { return !present.count(entry.first); });
  for (IPlayer* p : list)
    if (p) m_list.push_back(tagOf(p));
  return m_list;
}

tes2::IRenderView* WorldNameTags::localView() {
  IPlayer* local = hasPlayers() ? tes2::world::g_playerManager->getLocalPlayer() : nullptr;
  return local && playerRenderView ? playerRenderView(local) : nullptr;
}

void WorldNameTags::aimedPlayers(const Vec3& start, const Vec3& segment, std::vector<INameTagPlayer*>& out) {
  tes2::world::IObjectManager* objects = tes2::world::g_objectManager;
  if (!objects) return;
  IObject* hit = nullptr;
  Vec3 point, normal;
  tes2::world::ObjectFlagFilter collision(c_collisionFlag);
  if (!objects->findObjectOnLine(hit, point, normal, nullptr, start, segment, &collision) || !hit) return;

  // The terrain in front of the object hides it.
  if (auto* terrain = tes2::geom::gTerrain ? tes2::queryAs<tes2::geom::ICollisionGeometry>(
                                                 tes2::geom::gTerrain, tes2::geom::IID_ICollisionGeometry)
                                           : nullptr) {
    Vec3 terrainNormal, terrainPoint;
    float slope = 0, depth = 0, distance = 0;
    if (terrain->intersectLine(false, tes2::Mat4::identity(), start, segment, terrainNormal, terrainPoint, slope, depth,
                               distance, nullptr) &&
        (terrainPoint - start).lengthSquared() < (point - start).lengthSquared())
      return;
  }

  IObject* root = tes2::world::getRootParent(hit);
  if (isSoldier(root)) {
    if (IPlayerControlObject* pco = controlUp(hit))
      if (INameTagPlayer* tag = tagOf(pco->getPlayer())) out.push_back(tag);
  } else if (isControlObjectTemplate(root)) {
    if (IPlayerControlObject* pco = controlUp(hit)) {
      for (const auto& [seat, position] : pco->getPositions()) {
        if (position && position->isOccupied())
          if (INameTagPlayer* tag = tagOf(position->getPlayer())) out.push_back(tag);
      }
    }
  }
}

void WorldNameTags::controlObjectLabels(std::vector<std::pair<INameTagPlayer*, Vec3>>& out) {
  if (!tes2::world::g_objectManager) return;
  for (const auto& [id, object] : tes2::world::g_objectManager->getPlayerControlObjects()) {
    IPlayerControlObject* pco = controlUp(object);
    if (!pco || !object) continue;
    if (INameTagPlayer* tag = tagOf(pco->getPlayer())) out.emplace_back(tag, labelAnchor(object));
  }
}

std::unique_ptr<NameTagDrawer> createGameNameTagDrawer(Setup& application) {
  auto drawer = std::make_unique<NameTagDrawer>(application.nameTagDistances[0], application.nameTagDistances[1]);
  auto world = std::make_unique<WorldNameTags>();
  Setup* owner = &application;
  world->playerRenderView = [owner](IPlayer* player) -> tes2::IRenderView* {
    return owner->display && owner->display->playerRenderView ? owner->display->playerRenderView(player) : nullptr;
  };
  world->menu = [owner] { return owner->menu.get(); };
  drawer->world = world.get();
  drawer->ownedWorld = std::move(world);
  return drawer;
}

bool WorldNameTags::isBuddy(const std::string& name) {
  IKsMenu* m = menu ? menu() : nullptr;
  return m && m->isBuddy(name);
}

int32_t WorldNameTags::chosenKit() {
  IKsMenu* m = menu ? menu() : nullptr;
  return m ? m->getChosenKit() : 0;
}

}  // namespace orka::ks
