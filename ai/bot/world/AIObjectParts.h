#pragma once
// The per-object parts that an AI template's plug-ins give each AI object:
// one per plug-in kind, owned by the AI object, each making its side of every
// information the object keeps.
#include <array>
#include <cstdint>

#include "ai/bot/core/HandleTable.h"
#include "ai/utils/MemoryPool.h"
#include "engine/core/BoundingBox.h"
#include "engine/core/Vec.h"
#include "ai/bot/world/ObjectBox.h"

namespace orka::tes2::world {
class IObject;
class IPhysicsNode;
}  // namespace orka::tes2::world

namespace orka::ks::ai {

class AIObjectAdapter;
class AIPhysicalPlugIn;
class AIUnitPlugIn;
class AITemplatePlugIn;
class InformationPart;

class PhysicalObjectPart;
class MobileObjectPart;
class ArmamentObjectPart;
class UnitObjectPart;

class AIObjectPart {
 public:
  virtual ~AIObjectPart() = default;
  // The part as its kind's class, or null (a placeholder of the kind, or
  // another kind): read every step, where a cast across the pooled parts'
  // bases costs more than the read.
  virtual PhysicalObjectPart* asPhysical() { return nullptr; }
  virtual MobileObjectPart* asMobile() { return nullptr; }
  virtual ArmamentObjectPart* asArmament() { return nullptr; }
  virtual UnitObjectPart* asUnit() { return nullptr; }
  AIObjectPart(const AIObjectPart&) = delete;
  AIObjectPart& operator=(const AIObjectPart&) = delete;

  // Cover 0, Physical 1, Mobile 2, Unit 3, Armament 4, ControlInfo 5.
  virtual int getIndex() const = 0;
  // This part's share of the information under the handle; null when the
  // kind has none or the allocation failed.
  virtual InformationPart* createInformationPart(AIObjectHandle /*handle*/, bool /*ownSide*/) { return nullptr; }
  virtual void update() {}
  virtual void refresh() {}
  virtual void positionChanged() {}

  AIObjectAdapter& getAIObject() const { return m_aiObject; }

 protected:
  explicit AIObjectPart(AIObjectAdapter& aiObject) : m_aiObject(aiObject) {}

 private:
  AIObjectAdapter& m_aiObject;
};

inline PhysicalObjectPart* physicalObjectPartOf(AIObjectPart* part) { return part ? part->asPhysical() : nullptr; }
inline MobileObjectPart* mobileObjectPartOf(AIObjectPart* part) { return part ? part->asMobile() : nullptr; }
inline ArmamentObjectPart* armamentObjectPartOf(AIObjectPart* part) { return part ? part->asArmament() : nullptr; }
inline UnitObjectPart* unitObjectPartOf(AIObjectPart* part) { return part ? part->asUnit() : nullptr; }

// The part of a plug-in kind whose own behaviour is not built yet: it holds
// its place (and its index) in the AI object.
class PlugInPart final : public AIObjectPart, public PooledObject<PlugInPart, 20> {
 public:
  using PooledObject<PlugInPart, 20>::operator new;
  using PooledObject<PlugInPart, 20>::operator delete;
  PlugInPart(AIObjectAdapter& aiObject, int index) : AIObjectPart(aiObject), m_index(index) {}
  int getIndex() const override { return m_index; }

 private:
  int m_index;
};

// The Unit part: what the AI knows of a unit beyond its information: its
// fighting strengths for the strategic AI and when its last occupant left.
class UnitObjectPart final : public AIObjectPart, public PooledObject<UnitObjectPart, 20> {
 public:
  UnitObjectPart* asUnit() override { return this; }
  using PooledObject<UnitObjectPart, 20>::operator new;
  using PooledObject<UnitObjectPart, 20>::operator delete;
  static constexpr float c_noExitTime = -1000.0f;

  explicit UnitObjectPart(AIObjectAdapter& aiObject, AIUnitPlugIn* plugIn = nullptr)
      : AIObjectPart(aiObject), m_plugIn(plugIn) {}
  int getIndex() const override { return 3; }
  InformationPart* createInformationPart(AIObjectHandle handle, bool ownSide) override;
  // Strengths computed once by the plug-in; the strategic strengths from the
  // soldier's kit (or the plug-in).
  void update() override;
  void refresh() override { update(); }

  // From the nearest player control object at or above the world object.
  bool getControlLinkFlag() const;
  AIObjectAdapter* getLinkedAIObject() const;
  // A soldier's vehicle: the AI object of the nearest player control object above it.
  AIObjectAdapter* getVehicleAIObject() const;
  AIUnitPlugIn* getPlugIn() const { return m_plugIn; }

  // Written by the armament part; nothing here changes them.
  std::array<int32_t, 6> battleStrengths{};
  std::array<int32_t, 2> strategicStrengths{};
  // The AI time at which a player last left the object.
  float lastExitTime = c_noExitTime;

 private:
  AIUnitPlugIn* m_plugIn;
};

// The Physical part: the object's size, hit points and physics rest state.
class PhysicalObjectPart final : public AIObjectPart, public PooledObject<PhysicalObjectPart, 20> {
 public:
  PhysicalObjectPart* asPhysical() override { return this; }
  using PooledObject<PhysicalObjectPart, 20>::operator new;
  using PooledObject<PhysicalObjectPart, 20>::operator delete;

  PhysicalObjectPart(AIObjectAdapter& aiObject, AIPhysicalPlugIn& plugIn) : AIObjectPart(aiObject), m_plugIn(plugIn) {}
  // A node left at rest by the AI is woken, so the object does not stay frozen.
  ~PhysicalObjectPart() override;
  int getIndex() const override { return 1; }
  // A live part for the own side, a snapshot for the others.
  InformationPart* createInformationPart(AIObjectHandle handle, bool ownSide) override;

  // Puts the world object's physics node to rest (or wakes it) when the AI
  // object is on the side; false otherwise or without a node.
  bool restPhysicsIfSide(int32_t side);
  bool wakePhysicsIfSide(int32_t side);
  bool isPhysicsAwake() const;
  // Whether the object is held up. Awake, its response physics answers with
  // its ground contact (written to contact); at rest, an object that cannot
  // move is blocked and a mobile one where its search map does not pass it
  // (contact left as it was).
  bool queryBlocked(tes2::Vec3& contact) const;
  // The armor's hit points above its critical-damage level; 0 without armor.
  float hitPointsLeft() const;
  // The largest distance of the world object's origin from its points, here
  // the world object's radius.
  float boundingRadius() const;
  // The box of the geometry of the object or the first one below it (an
  // empty box without one), its centre, the points that stand for it (the
  // answer is their spacing) and the box turned with the object.
  tes2::BoundingBox geometryBox() const;
  tes2::Vec3 boundingBoxCentre() const { return boxCentre(geometryBox()); }
  float samplePoints(std::vector<tes2::Vec3>& out) const { return boxSamplePoints(geometryBox(), out); }
  OrientedBox orientedBox() const;
  // The world object the AI object stands for, as it is.
  tes2::world::IObject* worldObjectValue() const;
  AIPhysicalPlugIn& getPlugIn() const { return m_plugIn; }

 private:
  tes2::world::IPhysicsNode* physicsNode() const;

  AIPhysicalPlugIn& m_plugIn;
};

}  // namespace orka::ks::ai
