#pragma once
// What the replication tests share: a networkable kind of their own that
// carries a value and its object's position, world objects that are player
// control objects on demand, templates with ids, a world with pools, and
// fakes of the game session and the game server's descriptor notices.
#include <cmath>
#include <string>
#include <vector>

#include "../world/WorldTestSupport.h"
#include "engine/core/RefCounted.h"
#include "engine/net/GhostManager.h"
#include "engine/net/NetworkDescriptorManager.h"
#include "engine/net/Networkable.h"
#include "engine/net/ReplicationSession.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/PlayerControlObjectDefaults.h"
#include "engine/world/WorldObject.h"

namespace orka::tes2::net::test {

// Mask bit 0: the value (32-bit signed); bit 1: the object's position in
// steps of 1/16 unit (three 24-bit signed numbers). Against a baseline the
// value travels as its difference to the stored one.
class TestNetworkable : public Networkable {
 public:
  static constexpr float c_positionStep = 1.0f / 16.0f;
  static constexpr uint16_t c_baselineUnits = 2;  // four bytes

  void capture(uint32_t& mask) override;
  bool write(BitStream& stream, BaselineBuffer* baseline, uint32_t mask, int32_t mode) override;
  void read(BitStream& stream, float timeMs, bool reset, BaselineBuffer* baseline) override;
  bool saveBaseline(BaselineBuffer& baseline) override;
  uint32_t getMinimumBits() override { return minimumBits; }
  uint32_t getValidStateBits() override { return validBits; }

  int32_t value = 0;
  uint32_t minimumBits = 2;
  uint32_t validBits = ~0u;
  // Extra bits written after the fields (to make a large update).
  uint32_t padding = 0;
  int32_t reads = 0;
  bool lastReset = false;
  bool lastAgainstBaseline = false;
  std::vector<uint32_t> writtenMasks;

 private:
  int32_t m_capturedValue = 0;
  Vec3 m_capturedPosition;
  bool m_captured = false;
};

class TestTemplate final : public RefCounted<world::IObjectTemplate> {
 public:
  TestTemplate(int32_t id, ClassId classId, std::string name = "test")
      : m_id(id), m_classId(classId), m_name(std::move(name)) {}
  IBase* queryInterface(InterfaceId iid) override {
    return iid == IID_IBase || iid == world::IID_IObjectTemplate ? this : nullptr;
  }
  ClassId getClassId() override { return m_classId; }
  void setName(const std::string& name) override { m_name = name; }
  const std::string& getName() override { return m_name; }
  uint32_t getFlags() override { return 0; }
  void setFlags(uint32_t, uint32_t) override {}
  world::IObject* createObject() override { return nullptr; }
  float getCullRadiusScale() override { return 1.0f; }
  int32_t getId() override { return m_id; }

 private:
  int32_t m_id;
  ClassId m_classId;
  std::string m_name;
};

// A player object that answers as a player control object when given a pco id.
class TestObject : public world::PlayerObject {
 public:
  explicit TestObject(world::IObjectTemplate* objectTemplate = nullptr, int32_t pcoId = -1)
      : world::PlayerObject(objectTemplate), m_pco(this, pcoId) {}
  IBase* queryInterface(InterfaceId iid) override {
    if (iid == world::IID_IPlayerControlObject && m_pco.id >= 0) return &m_pco;
    return world::PlayerObject::queryInterface(iid);
  }

 private:
  struct Pco final : world::PlayerControlObjectPart {
    Pco(IBase* owner, int32_t pcoId) : PlayerControlObjectPart(owner), id(pcoId) {}
    int32_t getPcoId() override { return id; }
    int32_t id;
  };
  Pco m_pco;
};

// A new test object with a test networkable attached (one reference each is
// the object's); the networkable is returned through out.
TestObject* makeObject(world::IObjectTemplate* objectTemplate = nullptr, int32_t pcoId = -1,
                       TestNetworkable** out = nullptr, NetworkableInfo* info = nullptr);
// Parents child under parent.
void attachChild(world::IObject* parent, world::IObject* child);
// Destroys the object and what hangs below it.
void dropObject(world::IObject* object);

// Objects, templates, pools and the default pool class for one test.
class ReplicationWorld {
 public:
  ReplicationWorld();
  ~ReplicationWorld();

 private:
  world::test::WorldEnvironment m_world;
};

class FakeSession final : public IReplicationSession {
 public:
  int32_t actionSequence(KsPlayer*) override { return sequence; }
  world::IObject* controlObject(KsPlayer*) override { return control; }
  KsPlayer* localPlayer() override { return local; }
  KsPlayer* findPlayer(int32_t id) override { return id == botId ? bot : nullptr; }
  bool isBot(KsPlayer* player) override { return player == bot; }
  bool isAlive(KsPlayer*) override { return alive; }
  bool freeCameraEnabled() override { return freeCamera; }
  bool predict(uint16_t networkId, int32_t seq, uint32_t step, float) override {
    predictions.push_back({networkId, seq, step});
    return predictResult;
  }

  struct Prediction {
    uint16_t networkId;
    int32_t sequence;
    uint32_t step;
  };
  int32_t sequence = 0;
  world::IObject* control = nullptr;
  KsPlayer* local = nullptr;
  KsPlayer* bot = nullptr;
  int32_t botId = -1;
  bool alive = true;
  bool freeCamera = false;
  bool predictResult = true;
  std::vector<Prediction> predictions;
};

// A stand-in for the session's player pointers.
inline KsPlayer* fakePlayer(int n) { return reinterpret_cast<KsPlayer*>(uintptr_t(0x1000 + 16 * n)); }

class RecordingNotices final : public IDescriptorNotices {
 public:
  void globalDescriptorAdded(NetworkableDescriptor* d) override { globals.push_back(d->networkId); }
  void scopedDescriptorAdded(NetworkableDescriptor* d) override { scoped.push_back(d->networkId); }
  void descriptorRemoved(NetworkableDescriptor* d) override { removed.push_back(d->networkId); }
  std::vector<uint16_t> globals, scoped, removed;
};

// A ghost manager of a test, with its own descriptor manager and session.
inline GhostManager* makeGhostManager(NetworkDescriptorManager& descriptors, IReplicationSession* session) {
  auto* manager = new GhostManager();
  manager->setDescriptorManager(&descriptors);
  manager->setSession(session);
  return manager;
}

}  // namespace orka::tes2::net::test
