#pragma once
// The answers of a place with nothing to do for an operation (those of the
// free camera), for implementers of IPlayerControlObject to start from.
#include "engine/world/IPlayerControlObject.h"

namespace orka::tes2::world {

class PlayerControlObjectDefaults : public IPlayerControlObject {
 public:
  IPlayer* getPlayer() override { return m_player; }
  bool isOccupied() override { return true; }
  int32_t getLastPlayerId() override { return -1; }
  double getLastExitTime() override { return -1.0; }
  void setPlayer(IPlayer* player, bool) override {
    if (player) m_player = player;
  }
  void removePlayer(bool) override { m_player = nullptr; }
  IObject* detachPlayer() override {
    m_player = nullptr;
    return nullptr;
  }
  int32_t getPcoId() override { return 0; }
  void setPcoIdIfUnset(int32_t) override {}
  const std::vector<ICamera*>& getCameras() override { return m_cameras; }
  ICamera* nextCamera() override { return nullptr; }
  // The object's own camera view.
  ICamera* getCurrentCamera() override;
  const std::map<int32_t, IPlayerControlObject*>& getPositions() override { return m_positions; }
  const std::vector<int32_t>& getPcoPosIds() override { return m_pcoPosIds; }
  IPlayerControlObject* getInputTarget() override { return this; }
  void clearWeapons() override { m_weapons.clear(); }
  void addWeapon(IObject*) override {}
  int32_t getWeaponCount() override { return static_cast<int32_t>(m_weapons.size()); }
  const std::vector<IObject*>& getWeapons() override { return m_weapons; }
  IObject* getWeapon(int32_t index) override;
  bool isSubPos() override { return false; }
  bool isSonarPos() override { return false; }
  bool isArtPos() override { return false; }
  void setTeam(int32_t) override {}
  void releaseTeam() override {}
  int32_t getTeam() override { return 0; }
  void addInputObject(IObject*) override {}
  void removeInputObject(IObject*) override {}
  void setAbandonTime(float) override {}
  void setSpawnerId(int32_t) override {}
  int32_t getSpawnerId() override { return -1; }
  void setHeldBySpawner(bool) override {}
  bool isHeldBySpawner() override { return false; }
  Vec3 getNameTagOffset() override { return m_nameTagOffset; }
  Vec3 getSecondaryOffset() override { return m_secondaryOffset; }
  float getOffsetScale() override { return m_offsetScale; }

 protected:
  ~PlayerControlObjectDefaults() override = default;

  IPlayer* m_player = nullptr;
  std::vector<ICamera*> m_cameras;
  std::map<int32_t, IPlayerControlObject*> m_positions;
  std::vector<int32_t> m_pcoPosIds;
  std::vector<IObject*> m_weapons;
  Vec3 m_nameTagOffset;
  Vec3 m_secondaryOffset;
  float m_offsetScale = 0.0f;
};

// The interface part of an object: it shares the object's reference count
// and answers queries as the object does.
class PlayerControlObjectPart : public PlayerControlObjectDefaults {
 public:
  explicit PlayerControlObjectPart(IBase* owner) : m_owner(owner) {}
  uint32_t addRef() override { return m_owner->addRef(); }
  uint32_t release() override { return m_owner->release(); }
  IBase* queryInterface(InterfaceId iid) override { return m_owner->queryInterface(iid); }

 protected:
  ~PlayerControlObjectPart() override = default;

  IBase* m_owner;
};

}  // namespace orka::tes2::world
