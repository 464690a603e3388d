#pragma once
// Entry points (the part of a vehicle a player gets in through) and spawn
// points (invisible places objects are put into the world at), with the
// registry of active spawn points by spawn id.
#include <cstdint>
#include <map>

#include "engine/world/ObjectTemplate.h"
#include "engine/world/SimpleObject.h"

namespace orka::tes2::world {

class IPlayer;
class IPlayerControlObject;

constexpr InterfaceId IID_IEnterable = 50022;
constexpr InterfaceId IID_ISpawnPoint = 50300;
constexpr ClassId CLSID_EntryPointTemplate = 38007;
constexpr ClassId CLSID_SpawnPointTemplate = 38026;

class IEnterable : public IBase {
 public:
  virtual bool enter(IPlayer* player, uint8_t& inputId) = 0;
  virtual bool leave(IPlayer* player) = 0;
  // The player inside, or null.
  virtual IPlayer* getOccupant() = 0;
};

class ISpawnPoint : public IBase {
 public:
  virtual uint32_t getSpawnId() = 0;
  // Places the object here with the spawn rotation; false within the prevention delay.
  virtual bool spawnObject(IObject* object, float time) = 0;
  virtual bool isSpawnPrevented(float time) = 0;
};

class ISpawnPointManager : public IBase {
 public:
  // Replaces a spawn point registered under the same id.
  virtual bool addSpawnPoint(ISpawnPoint* spawnPoint) = 0;
  // The spawn point when it was the one registered under its id, else null.
  virtual ISpawnPoint* removeSpawnPoint(ISpawnPoint* spawnPoint) = 0;
  virtual void clear() = 0;
};

class SpawnPointManager final : public ISpawnPointManager {
 public:
  uint32_t addRef() override { return static_cast<uint32_t>(++m_refCount); }
  uint32_t release() override;
  IBase* queryInterface(InterfaceId iid) override;
  bool addSpawnPoint(ISpawnPoint* spawnPoint) override;
  ISpawnPoint* removeSpawnPoint(ISpawnPoint* spawnPoint) override;
  void clear() override { m_points.clear(); }
  const std::map<uint32_t, ISpawnPoint*>& points() const { return m_points; }

 private:
  int32_t m_refCount = 1;
  std::map<uint32_t, ISpawnPoint*> m_points;
};

class EntryPointTemplate : public SimpleObjectTemplate {
 public:
  ClassId getClassId() override { return CLSID_EntryPointTemplate; }
  IObjectTemplate* queryTemplateInterface(uint32_t family) override;
  IObject* createObject() override;
  bool writeScript(io::IBasicStream* out) override;

  float entryRadius = 3.0f;

 protected:
  ~EntryPointTemplate() override = default;
};

class SpawnPointTemplate : public SimpleObjectTemplate {
 public:
  ClassId getClassId() override { return CLSID_SpawnPointTemplate; }
  IObjectTemplate* queryTemplateInterface(uint32_t family) override;
  IObject* createObject() override;
  bool writeScript(io::IBasicStream* out) override;

  Vec3 spawnRotation;
  Vec3 spawnPositionOffset;
  float spawnPreventionDelay = 0.0f;
  uint32_t spawnId = 0;

 protected:
  ~SpawnPointTemplate() override = default;
};

class EntryPointImpl : public SimpleObjectImpl, public IEnterable {
 public:
  IBase* queryInterface(InterfaceId iid) override;
  void update(float tickTime, uint32_t updateFlags) override;
  bool enter(IPlayer* player, uint8_t& inputId) override;
  bool leave(IPlayer*) override { return true; }
  IPlayer* getOccupant() override { return nullptr; }
  virtual IPlayerControlObject* getControlObject() { return m_controlObject; }

 protected:
  explicit EntryPointImpl(IObjectTemplate* objectTemplate);
  ~EntryPointImpl() override = default;

 private:
  IPlayerControlObject* m_controlObject = nullptr;
};

class SpawnPointImpl : public SimpleObjectImpl, public ISpawnPoint {
 public:
  IBase* queryInterface(InterfaceId iid) override;
  void start() override;
  void stop() override;
  uint32_t getSpawnId() override { return m_spawnId; }
  bool spawnObject(IObject* object, float time) override;
  bool isSpawnPrevented(float time) override { return m_lastSpawnTime + m_spawnPreventionDelay > time; }

 protected:
  explicit SpawnPointImpl(IObjectTemplate* objectTemplate);
  ~SpawnPointImpl() override = default;
  // Leaves the registry before the base teardown.
  void teardown();

 private:
  Vec3 m_spawnRotation;
  Vec3 m_spawnPosition;
  Vec3 m_spawnPositionOffset;
  float m_spawnPreventionDelay = 0.0f;
  uint32_t m_spawnId = 0;
  float m_lastSpawnTime = 0.0f;
};

using EntryPoint = ObjectShell<EntryPointImpl, CLSID_PlayerObject>;
using SpawnPoint = ObjectShell<SpawnPointImpl, CLSID_PlayerObject>;

}  // namespace orka::tes2::world
