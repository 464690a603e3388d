#pragma once
// PlayerControlObject: a place in a vehicle that a player takes over (driver,
// gunner, passenger, periscope). The topmost one is the vehicle's root: it
// numbers the places, keeps them by number and runs the abandoned-vehicle,
// out-of-world and submarine rules. Each place keeps its cameras, weapons and
// the parts its input drives, and puts the player's soldier in and out.
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/world/Bundle.h"
#include "engine/world/IPlayerControlObject.h"
#include "game/templates/GameObjectInterfaces.h"

namespace orka::tes2::world {
class BlockPool;
}

namespace orka::ks {

class ISeatObject;
class PlayerControlObjectTemplate;

class PlayerControlObjectImpl : public tes2::world::BundleImpl, public IAbandonCountdown {
 public:
  // From the position pool; null ("mem err" logged) while it does not exist.
  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* block) noexcept;

  tes2::IBase* queryInterface(tes2::InterfaceId iid) override;
  void start() override;
  void stop() override;
  void destroy() override;
  void frameUpdate(float dt) override;
  bool handleCollision(tes2::world::IObject* other, const tes2::world::ObjectContact& contact) override;
  void handleInput(const tes2::io::InputState* input, float a, float b) override;
  void handleEvent(int32_t event, intptr_t value) override;
  void createNetworkable() override;

  // The submarine display's values.
  float getOxygen() const { return m_oxygen; }
  // The physics node's water depth; 0 without a node.
  float getDepth();
  float getMaxDepth() const;
  void getPeriscopeDepths(float& minDepth, float& maxDepth) const;

  tes2::world::IPlayerControlObject* controlObject() { return &m_control; }
  PlayerControlObjectTemplate* pcoTemplate() const { return m_pcoTemplate; }

  // The control operations (also reached through interface 50373).
  void setPlayer(tes2::world::IPlayer* player, bool force);
  void removePlayer(bool stayOccupied);
  tes2::world::IObject* detachPlayer();
  void releaseOccupant(tes2::world::IObject* occupant);
  tes2::world::ICamera* nextCamera();
  tes2::world::IPlayerControlObject* getInputTarget();
  tes2::world::IObject* getWeapon(int32_t index);
  void setTeam(int32_t team);
  void releaseTeam();
  // Whether the player may leave; may switch the next exit to the other side.
  bool canExit();

  bool isOccupied() const { return m_occupied; }
  tes2::world::IPlayer* getPlayer() const { return m_player; }
  tes2::world::IObject* getOccupant() const { return m_occupant; }
  int32_t getPcoId() const { return m_pcoId; }
  int32_t getTeam() const { return m_team; }
  float getAbandonTimeLeft() override { return m_abandonTime; }
  bool usesAlternativeExit() const { return m_useAlternativeExit; }
  const tes2::Vec3& getAlternativeExit() const { return m_alternativeExit; }
  const std::vector<tes2::world::IObject*>& getInputParts() const { return m_inputParts; }
  const std::vector<int32_t>& getInputPartIds() const { return m_inputPartIds; }
  const std::vector<tes2::world::IObject*>& getSpawnPoints() const { return m_spawnPoints; }
  // Where a soldier leaving now is put, in world space.
  tes2::Mat4 exitTransform(const tes2::Vec3& exitPosition) const;

 protected:
  explicit PlayerControlObjectImpl(tes2::world::IObjectTemplate* objectTemplate);
  ~PlayerControlObjectImpl() override = default;

 private:
  // Counts through the object.
  class ControlPart final : public tes2::world::IPlayerControlObject {
   public:
    explicit ControlPart(PlayerControlObjectImpl& owner) : m_owner(owner) {}
    uint32_t addRef() override { return m_owner.addRef(); }
    uint32_t release() override { return m_owner.release(); }
    tes2::IBase* queryInterface(tes2::InterfaceId iid) override { return m_owner.queryInterface(iid); }
    tes2::world::IPlayer* getPlayer() override { return m_owner.m_player; }
    tes2::world::IObject* getOccupant() override { return m_owner.m_occupant; }
    bool isOccupied() override { return m_owner.m_occupied; }
    bool getFlag() override { return m_owner.m_occupied; }
    int32_t getLastPlayerId() override { return m_owner.m_lastPlayerId; }
    double getLastExitTime() override { return m_owner.m_lastExitTime; }
    void setPlayer(tes2::world::IPlayer* player, bool force) override { m_owner.setPlayer(player, force); }
    void removePlayer(bool stayOccupied) override { m_owner.removePlayer(stayOccupied); }
    tes2::world::IObject* detachPlayer() override { return m_owner.detachPlayer(); }
    void releaseOccupant(tes2::world::IObject* occupant) override { m_owner.releaseOccupant(occupant); }
    int32_t getPcoId() override { return m_owner.m_pcoId; }
    void setPcoIdIfUnset(int32_t id) override {
      if (m_owner.m_pcoId == -1) m_owner.m_pcoId = id;
    }
    const std::vector<tes2::world::ICamera*>& getCameras() override { return m_owner.m_cameras; }
    tes2::world::ICamera* nextCamera() override { return m_owner.nextCamera(); }
    tes2::world::ICamera* getCurrentCamera() override;
    const std::map<int32_t, IPlayerControlObject*>& getPositions() override { return m_owner.m_positions; }
    const std::vector<int32_t>& getPcoPosIds() override;
    IPlayerControlObject* getInputTarget() override { return m_owner.getInputTarget(); }
    void clearWeapons() override { m_owner.m_weapons.clear(); }
    void addWeapon(tes2::world::IObject* weapon) override { m_owner.m_weapons.push_back(weapon); }
    int32_t getWeaponCount() override { return static_cast<int32_t>(m_owner.m_weapons.size()); }
    const std::vector<tes2::world::IObject*>& getWeapons() override { return m_owner.m_weapons; }
    tes2::world::IObject* getWeapon(int32_t index) override { return m_owner.getWeapon(index); }
    bool isSubPos() override;
    bool isSonarPos() override;
    bool isArtPos() override;
    void setTeam(int32_t team) override { m_owner.setTeam(team); }
    void releaseTeam() override { m_owner.releaseTeam(); }
    int32_t getTeam() override { return m_owner.m_team; }
    void addInputObject(tes2::world::IObject* object) override;
    void removeInputObject(tes2::world::IObject* object) override;
    void setAbandonTime(float seconds) override { m_owner.m_abandonTime = m_owner.m_abandonReset = seconds; }
    void setSpawnerId(int32_t objectId) override { m_owner.m_spawnerId = objectId; }
    int32_t getSpawnerId() override { return m_owner.m_spawnerId; }
    void setHeldBySpawner(bool held) override { m_owner.m_heldBySpawner = held; }
    bool isHeldBySpawner() override { return m_owner.m_heldBySpawner; }
    tes2::Vec3 getNameTagOffset() override;
    tes2::Vec3 getSecondaryOffset() override;
    float getOffsetScale() override;
    int32_t getVehicleCameraShake() override;
    float getVehicleFov() override;

   private:
    PlayerControlObjectImpl& m_owner;
  };

  void numberPositions();
  void collectInputParts();
  // The first part of the template class among the children, not entering other positions.
  tes2::world::IObject* findOwnPart(tes2::ClassId templateClass);
  ISeatObject* ownSeat();
  void setLodSelector(float value);
  void setSonarUpdate(bool on);
  void enableSpawnPoints(bool on);
  void resetFloatingBundles();
  void damage(tes2::world::IObject* object, float amount, const tes2::Vec3& position = {});
  PlayerControlObjectImpl* rootPosition();
  // The first control interface from the root up; logs when the root is none.
  tes2::world::IPlayerControlObject* rootControl();
  // The half-second checks of the root.
  void checkAbandoned(float t);
  bool isAttended();
  void checkOutsideWorld(float t);
  void checkSubmarine(float t);
  void handleDestroyed(bool ownEvent);

  ControlPart m_control{*this};
  PlayerControlObjectTemplate* m_pcoTemplate = nullptr;
  bool m_occupied = false;
  int32_t m_lastPlayerId = -1;
  double m_lastExitTime = -1.0;
  int32_t m_pcoId = -1;
  tes2::world::IPlayer* m_player = nullptr;
  tes2::world::IObject* m_occupant = nullptr;
  std::vector<tes2::world::ICamera*> m_cameras;
  size_t m_cameraIndex = 0;
  std::map<int32_t, tes2::world::IPlayerControlObject*> m_positions;
  std::vector<tes2::world::IObject*> m_inputParts;
  std::vector<int32_t> m_inputPartIds;
  std::vector<tes2::world::IObject*> m_weapons;
  std::vector<tes2::world::IObject*> m_spawnPoints;
  int32_t m_team = 0;
  int32_t m_teamHolders = 0;
  float m_oxygen = 0.0f;
  float m_abandonTime = -1.0f;
  float m_abandonReset = -1.0f;
  int32_t m_spawnerId = -1;
  bool m_heldBySpawner = false;
  tes2::Vec3 m_alternativeExit;
  bool m_useAlternativeExit = false;
  float m_tickAccumulator = 0.0f;
};

using PlayerControlObject = tes2::world::ObjectShell<PlayerControlObjectImpl, tes2::world::CLSID_PlayerObject>;

tes2::world::BlockPool& playerControlObjectPool();
// The position behind an object made from a player control object template, else null.
PlayerControlObjectImpl* positionObjectOf(tes2::world::IObject* object);
// The game's question before it lets the position's player leave.
bool canExit(tes2::world::IObject* position);

}  // namespace orka::ks
