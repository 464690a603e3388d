#pragma once
// ObjectSpawner: a placed, invisible object that keeps creating objects (as a
// rule vehicles) for the team that owns it, in up to maxNrOfObjectSpawned
// slots, again after they are wrecked or driven off. It can hold its last
// vehicle in place on a moving carrier until the vehicle's engine runs.
// Server only; main thread only.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IPlayerControlObject.h"
#include "engine/world/SimpleObject.h"
#include "game/templates/GameObjectInterfaces.h"

namespace orka::tes2::io {
class PlayerInputState;
}

namespace orka::ks {

class ObjectSpawnerTemplate;

class ObjectSpawnerImpl : public tes2::world::SimpleObjectImpl, public IKsObjectSpawner {
 public:
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override;
  void start() override;
  void stop() override;
  void frameUpdate(float frameTime) override;

  // In pre-game also the start team, and the next spawn comes when play starts.
  void setTeam(int32_t team) override;
  // Unless the timer says "at once" it restarts at the scaled delay.
  void setActive(bool active) override;
  // Above 0 the spawn point manager files the spawner under the id.
  void setOSId(int32_t id) override;
  int32_t getOSId() override { return m_osId; }
  int32_t getSpawnedObjectId() const { return m_lastSpawnedId; }
  int32_t getHeldObjectId() const { return m_holding ? m_lastSpawnedId : -1; }
  // Stops holding its last object in place; that object is told so.
  void releaseHeldObject();
  // Back to the template's state with the start team (map restart).
  void reset();
  void spawnEffect();
  // A player's use press near the spawner; forgotten at the end of the frame.
  void requestUse() { m_useRequested = true; }

  int32_t getCurrentTeam() override { return m_team; }
  void setCurrentTeam(int32_t team) override { m_team = team; }
  // The team it returns to on a restart and writes back.
  int32_t getStartTeam() const { return m_startTeam; }
  void setTeamField(int32_t team) override { m_startTeam = team; }
  bool isActive() const { return m_active; }
  tes2::Vec3 getSpawnOffset() override { return m_spawnOffset; }
  void setSpawnOffset(const tes2::Vec3& offset) override { m_spawnOffset = offset; }
  float getSpawnTimer() const { return m_spawnTimer; }
  int32_t getRemaining() const { return m_remaining; }
  bool isHolding() const { return m_holding; }
  const std::vector<int32_t>& getSlots() const { return m_slots; }
  float getUseButtonRadius() const;

 protected:
  explicit ObjectSpawnerImpl(tes2::world::IObjectTemplate* objectTemplate);
  ~ObjectSpawnerImpl() override = default;
  // Runs from the shell's last release.
  void teardown();
  tes2::IBase* getScriptWriterPart() override { return &m_writer; }

 private:
  ObjectSpawnerTemplate* spawnerTemplate() const;
  float scaledDelay() const;
  void startTimer();
  // The new object's id, or -1 when nothing was made.
  int32_t spawn();
  void updateSlot(size_t slot, bool& first, float dt);
  void updateHeld();
  void leaveRegistries();
  bool writeScript(tes2::io::IBasicStream* out);

  class Writer final : public tes2::IScriptWriter {
   public:
    explicit Writer(ObjectSpawnerImpl& owner) : m_owner(owner) {}
    uint32_t addRef() override { return m_owner.addRef(); }
    uint32_t release() override { return m_owner.release(); }
    tes2::IBase* queryInterface(tes2::InterfaceId iid) override { return m_owner.queryInterface(iid); }
    bool writeScript(tes2::io::IBasicStream* out) override { return m_owner.writeScript(out); }

   private:
    ObjectSpawnerImpl& m_owner;
  };
  // What objectives and held vehicles ask of a spawner: the object it made last.
  class SpawnedPart final : public tes2::world::IObjectSpawner {
   public:
    explicit SpawnedPart(ObjectSpawnerImpl& owner) : m_owner(owner) {}
    uint32_t addRef() override { return m_owner.addRef(); }
    uint32_t release() override { return m_owner.release(); }
    tes2::IBase* queryInterface(tes2::InterfaceId iid) override { return m_owner.queryInterface(iid); }
    int32_t getSpawnedObjectId() override { return m_owner.m_lastSpawnedId; }
    void releaseSpawnedObject() override { m_owner.releaseHeldObject(); }

   private:
    ObjectSpawnerImpl& m_owner;
  };

  int32_t m_osId = -1;
  std::vector<int32_t> m_slots;
  // Each slot's object as its last check found it, with the registry's change
  // count then.
  struct SlotSeen {
    int32_t id = -1;
    tes2::world::IObject* object = nullptr;
    tes2::world::IObjectManager* manager = nullptr;
    uint64_t changes = 0;
  };
  std::vector<SlotSeen> m_slotSeen;
  int32_t m_lastSpawnedId = -1;
  float m_spawnTimer = -1.0f;
  bool m_active = true;
  int32_t m_team = 0;
  int32_t m_startTeam = 0;
  std::map<int32_t, tes2::world::IObjectTemplate*> m_templatesByTeam;
  int32_t m_remaining = -1;
  bool m_useRequested = false;
  tes2::Vec3 m_spawnOffset;
  tes2::world::IObjectTemplate* m_effectTemplate = nullptr;
  bool m_holding = false;
  Writer m_writer{*this};
  SpawnedPart m_spawnedPart{*this};
};

using ObjectSpawner = tes2::world::ObjectShell<ObjectSpawnerImpl, tes2::world::CLSID_PlayerObject>;

// A use press (c_PIUse) of a living soldier on the server raises the request
// of every use-button spawner within its useButtonRadius.
void noteSpawnerUse(tes2::world::IObject* soldier, const tes2::io::PlayerInputState& input);

// The spawn effect of the spawner the object manager files under the id;
// false when there is no such spawner.
bool triggerObjectSpawnerById(int32_t id);

}  // namespace orka::ks
