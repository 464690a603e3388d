#pragma once
// KsSpawnPoint (class and family 38045): the template of the places soldiers
// and bots enter the world at, and the spawn point object made from it. The
// object belongs to one spawn group from its start to its destroy and answers
// whether a human or a bot of a team may appear at it now.
#include <cstdint>

#include "engine/core/Vec.h"
#include "engine/world/EntryAndSpawnPoints.h"
#include "engine/world/ObjectTemplate.h"
#include "engine/world/SimpleObject.h"
#include "game/spawn/IKsSpawnPoint.h"
#include "game/spawn/SpawnModule.h"

namespace orka::ks {

class KsSpawnPoint : public tes2::world::SimpleObjectTemplate {
 public:
  KsSpawnPoint() = default;

  tes2::ClassId getClassId() override { return CLSID_KsSpawnPoint; }
  tes2::world::IObjectTemplate* queryTemplateInterface(uint32_t family) override;
  tes2::world::IObject* createObject() override;
  bool writeScript(tes2::io::IBasicStream* out) override;

  tes2::Vec3 spawnRotation;
  tes2::Vec3 spawnPositionOffset;
  float spawnPreventionDelay = 0.0f;
  uint32_t spawnId = 0;
  int32_t group = -1;  // -1: none
  bool enabled = true;
  bool enterOnSpawn = false;
  bool AIEnterOnSpawn = false;
  bool spawnAsParaTroper = false;
  float minSpawnHeight = -1.0f;  // -1: no height test

 protected:
  ~KsSpawnPoint() override = default;
};

class KsSpawnPointObjectImpl : public tes2::world::SimpleObjectImpl,
                               public tes2::world::ISpawnPoint,
                               public IKsSpawnPoint {
 public:
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override;
  void start() override;
  void destroy() override;
  void setPosition(const tes2::Vec3& position) override;
  void setFlags(uint32_t set, uint32_t clear) override;

  uint32_t getSpawnId() override { return m_spawnId; }
  // Puts the object at the spawn point; false for none.
  bool spawnObject(tes2::world::IObject* object, float time) override;
  bool isSpawnPrevented(float time) override { return m_lastSpawnTime + m_spawnPreventionDelay > time; }

  bool canSpawn(bool isAi, int32_t team) override;
  int32_t getGroupNumber() override;
  // The vehicle a player spawned here would enter, or null.
  tes2::world::IObject* findVehicleForSpawn(bool isAi, int32_t team);

  // Vehicles that close their spawn points while occupied switch this.
  void setEnabled(bool on) { m_enabled = on; }
  bool isEnabled() const { return m_enabled; }

 protected:
  explicit KsSpawnPointObjectImpl(tes2::world::IObjectTemplate* objectTemplate);
  ~KsSpawnPointObjectImpl() override = default;
  // Runs from the shell's last release.
  void teardown();

 private:
  KsSpawnPoint* pointTemplate() const;
  void leaveManager();
  bool insideWorld(const tes2::Vec3& position);
  bool entryNear(bool isAi, int32_t team, float botRadius, float humanRadius);

  tes2::Vec3 m_spawnRotation;
  tes2::Vec3 m_spawnPosition;
  tes2::Vec3 m_spawnPositionOffset;
  float m_spawnPreventionDelay = 0.0f;
  uint32_t m_spawnId = 0;
  float m_lastSpawnTime = 0.0f;
  bool m_enabled = true;
  bool m_registered = false;
};

using KsSpawnPointObject = tes2::world::ObjectShell<KsSpawnPointObjectImpl, tes2::world::CLSID_PlayerObject>;

}  // namespace orka::ks
