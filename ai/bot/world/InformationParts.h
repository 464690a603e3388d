#pragma once
// What one side knows of each part of an AI object: the own side reads the
// object's part live, the other sides keep a copy taken at each update.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/world/Footprint.h"
#include "ai/bot/world/ObjectBox.h"
#include "ai/bot/core/HandleTable.h"
#include "ai/utils/MemoryPool.h"
#include "engine/core/BoundingBox.h"
#include "engine/core/Vec.h"

namespace orka::tes2::world {
class IObject;
}

namespace orka::ks::ai {

class AICoverPlugIn;
class AIObjectPart;
class AIPhysicalPlugIn;
class AIWeaponData;
class ArmamentObjectPart;
class MobileObjectPart;
class PhysicalObjectPart;

// The information part's share of the object: its part of the same kind.
class InformationPartBase : public InformationPart {
 public:
  explicit InformationPartBase(AIObjectInformation* information) : m_information(information) {}
  AIObjectInformation* getInformation() const { return m_information; }
  void updateNow();

 protected:
  // The object's part of the index, or null.
  AIObjectPart* objectPart(int index) const;

  AIObjectInformation* m_information;
};

// --- Physical (index 0) ---

class PhysicalInformationPart : public InformationPartBase {
 public:
  PhysicalInformationPart* asPhysical() override { return this; }
  using InformationPartBase::InformationPartBase;
  int getIndex() const override { return 0; }
  void update(float time) override;
  float getRadius() const override { return getBoundingRadius(); }
  float getRatio() const override { return getHitPointRatio(); }
  virtual float getHitPointRatio() const = 0;
  float getCondition() const { return m_condition; }
  // Taken from the object the first time they are asked.
  float getFullHitPoints() const;
  float getBoundingRadius() const;
  float getMass() const;
  float getVolume() const;
  float getExtent() const;
  float getUnsetValue() const;
  // The combat strength type the object's template gives; 0 without one.
  int32_t getStrengthType() const;
  float getFixedFactor(float /*ignored*/) const { return 1.0f; }
  // The box of the geometry of the object or the first one below it; an
  // empty box without one.
  tes2::BoundingBox getGeometryBox() const;
  // The Physical part's box queries (a default box, no points and spacing 0
  // without the part).
  OrientedBox getOrientedBox() const;
  tes2::Vec3& getBoundingBoxCentre(tes2::Vec3& out) const;
  float getSamplePoints(std::vector<tes2::Vec3>& out) const;
  // Whether the object is held up where it stands, and where it touches.
  virtual bool getBlocked(tes2::Vec3& out) const;
  tes2::world::IObject* getWorldObjectValue() const;

 protected:
  PhysicalObjectPart* physicalPart() const;
  float liveRatio() const;

  float m_condition = 0.0f;
};

// The combat strength type of the information's object, from its Physical
// part; 0 without one.
int32_t strengthTypeOf(const AIObjectInformation& information);

class PhysicalLivePart final : public PhysicalInformationPart, public PooledObject<PhysicalLivePart, 20> {
 public:
  using PooledObject<PhysicalLivePart, 20>::operator new;
  using PooledObject<PhysicalLivePart, 20>::operator delete;
  using PhysicalInformationPart::PhysicalInformationPart;
  float getHitPointRatio() const override { return liveRatio(); }
};

class PhysicalSnapshotPart final : public PhysicalInformationPart, public PooledObject<PhysicalSnapshotPart, 20> {
 public:
  using PooledObject<PhysicalSnapshotPart, 20>::operator new;
  using PooledObject<PhysicalSnapshotPart, 20>::operator delete;
  using PhysicalInformationPart::PhysicalInformationPart;
  void update(float time) override;
  float getHitPointRatio() const override { return m_ratio; }
  // As the last update found it.
  bool getBlocked(tes2::Vec3& out) const override {
    out = m_contact;
    return m_blocked;
  }

 private:
  float m_ratio = 0.0f;
  bool m_blocked = false;
  tes2::Vec3 m_contact;
};

// --- Control info (index 5): the own side's only. ---

class ControlInfoInformationPart final : public InformationPartBase,
                                         public PooledObject<ControlInfoInformationPart, 10> {
 public:
  using PooledObject<ControlInfoInformationPart, 10>::operator new;
  using PooledObject<ControlInfoInformationPart, 10>::operator delete;
  using InformationPartBase::InformationPartBase;
  int getIndex() const override { return 5; }
};

// --- Mobile (index 2) ---

class MobileInformationPart : public InformationPartBase {
 public:
  MobileInformationPart* asMobile() override { return this; }
  using InformationPartBase::InformationPartBase;
  int getIndex() const override { return 2; }
  virtual tes2::Vec3 getVelocity() const = 0;
  virtual tes2::Vec3 getAngularVelocity() const = 0;
  float getSpeed() const { return std::sqrt(getVelocity().lengthSquared()); }
  virtual bool getLastValidPosition(tes2::Vec3& out) const = 0;
  // Live on both sides: it follows the object's speed.
  float getSoundSphereRadius() const;
  virtual tes2::Vec3 predictPosition(float time) const = 0;
  virtual tes2::Vec3 getCurrentPosition() const = 0;
  virtual AIObjectHandle getCarrierHandle() const = 0;

 protected:
  MobileObjectPart* mobilePart() const;
};

class MobileLivePart final : public MobileInformationPart, public PooledObject<MobileLivePart, 10> {
 public:
  using PooledObject<MobileLivePart, 10>::operator new;
  using PooledObject<MobileLivePart, 10>::operator delete;
  using MobileInformationPart::MobileInformationPart;
  tes2::Vec3 getVelocity() const override;
  tes2::Vec3 getAngularVelocity() const override;
  bool getLastValidPosition(tes2::Vec3& out) const override;
  tes2::Vec3 predictPosition(float time) const override;
  tes2::Vec3 getCurrentPosition() const override;
  AIObjectHandle getCarrierHandle() const override { return c_noAIObjectHandle; }
};

class MobileSnapshotPart final : public MobileInformationPart, public PooledObject<MobileSnapshotPart, 10> {
 public:
  using PooledObject<MobileSnapshotPart, 10>::operator new;
  using PooledObject<MobileSnapshotPart, 10>::operator delete;
  using MobileInformationPart::MobileInformationPart;
  void update(float time) override;
  tes2::Vec3 getVelocity() const override { return m_velocity; }
  tes2::Vec3 getAngularVelocity() const override { return m_angularVelocity; }
  bool getLastValidPosition(tes2::Vec3& out) const override {
    out = m_lastValidPosition;
    return m_hasLastValidPosition;
  }
  // The copy moved on by the velocity, weighed by how sure the side still is.
  tes2::Vec3 predictPosition(float time) const override;
  tes2::Vec3 getCurrentPosition() const override;
  AIObjectHandle getCarrierHandle() const override { return m_carrier; }
  float getSnapshotTime() const { return m_time; }

 private:
  tes2::Vec3 m_velocity;
  tes2::Vec3 m_angularVelocity;
  tes2::Vec3 m_lastValidPosition{-1.0f, -1.0f, -1.0f};
  bool m_hasLastValidPosition = false;
  float m_time = 0.0f;
  AIObjectHandle m_carrier = c_noAIObjectHandle;
};

// --- Armament (index 4) ---

class ArmamentInformationPart : public InformationPartBase {
 public:
  ArmamentInformationPart* asArmament() override { return this; }
  using InformationPartBase::InformationPartBase;
  int getIndex() const override { return 4; }
  virtual int32_t getCurrentWeaponIndex() = 0;
  // Null outside the slots.
  virtual AIWeaponData* getWeapon(int32_t index) = 0;
  virtual std::vector<AIWeaponData*> getWeapons() = 0;
  virtual void markDirty() {}
  // Only for the object's own side: an index outside the slots selects 0.
  void selectWeapon(int32_t index, int32_t side);
  static int32_t weaponSlotOfInput(int32_t input, int32_t value);
  bool hasArmamentFlag() const;
  // Each weapon of the object's own side gets that fraction of its full load.
  void setWeaponValueIfSide(float value, int32_t side);
  AIWeaponData* getBestWeapon() const;

 protected:
  ArmamentObjectPart* armamentPart() const;
};

class ArmamentLivePart final : public ArmamentInformationPart, public PooledObject<ArmamentLivePart, 10> {
 public:
  using PooledObject<ArmamentLivePart, 10>::operator new;
  using PooledObject<ArmamentLivePart, 10>::operator delete;
  using ArmamentInformationPart::ArmamentInformationPart;
  int32_t getCurrentWeaponIndex() override;
  AIWeaponData* getWeapon(int32_t index) override;
  std::vector<AIWeaponData*> getWeapons() override;
};

class ArmamentSnapshotPart final : public ArmamentInformationPart, public PooledObject<ArmamentSnapshotPart, 10> {
 public:
  using PooledObject<ArmamentSnapshotPart, 10>::operator new;
  using PooledObject<ArmamentSnapshotPart, 10>::operator delete;
  explicit ArmamentSnapshotPart(AIObjectInformation* information);
  ~ArmamentSnapshotPart() override;
  void update(float time) override;
  int32_t getCurrentWeaponIndex() override;
  AIWeaponData* getWeapon(int32_t index) override;
  std::vector<AIWeaponData*> getWeapons() override;
  void markDirty() override { m_dirty = true; }
  bool isDirty() const { return m_dirty; }

 private:
  void rebuild();
  void releaseWeapons();

  std::vector<AIWeaponData*> m_weapons;
  bool m_dirty = false;
  int32_t m_currentWeapon = -1;
};

// --- Unit (index 3) ---

class UnitInformationPart final : public InformationPartBase, public PooledObject<UnitInformationPart, 20> {
 public:
  using PooledObject<UnitInformationPart, 20>::operator new;
  using PooledObject<UnitInformationPart, 20>::operator delete;
  // Takes the ammunition ratio and updates once at the AI clock's time.
  explicit UnitInformationPart(AIObjectInformation* information);
  int getIndex() const override { return 3; }
  // Recomputes the ammunition ratio (at most once per time), the condition
  // factor and the strengths it weighs.
  void update(float time) override;
  float getAmmunitionRatio() const override { return m_ammunitionRatio; }
  void setConditionFactor(float factor) override { m_conditionFactor = std::clamp(factor, 0.0f, 1.0f); }
  float getConditionFactor() const { return m_conditionFactor; }
  const std::array<float, 6>& getBattleStrengths() const { return m_battleStrengths; }
  const std::array<float, 2>& getStrategicStrengths() const { return m_strategicStrengths; }
  // The ammunition of the listed weapons over the unit's total; 1 without
  // armament knowledge or with a weapon of unknown ammunition.
  float computeAmmunitionRatio(float time);
  // The side index's handle of the object the unit's control object holds,
  // and of the vehicle a soldier sits in; -1 when there is none.
  AIObjectHandle getLinkedInformationHandle(int32_t sideIndex) const;
  AIObjectHandle getVehicleInformationHandle(int32_t sideIndex) const;

 private:
  std::array<float, 6> m_battleStrengths{};
  std::array<float, 2> m_strategicStrengths{};
  float m_conditionFactor = 1.0f;
  float m_ammunitionRatio = 1.0f;
  float m_ammunitionRatioTime = -1.0e30f;
};

// --- Cover (index 1) ---

class CoverInformationPart final : public InformationPartBase, public PooledObject<CoverInformationPart, 20> {
 public:
  using PooledObject<CoverInformationPart, 20>::operator new;
  using PooledObject<CoverInformationPart, 20>::operator delete;
  // The Cover plug-in's outline where the object stands; without one, the
  // lowest face of the Physical part's box where the information places it.
  explicit CoverInformationPart(AIObjectInformation* information);
  int getIndex() const override { return 1; }
  // The Cover plug-in's outline moved to where the object stands now.
  void update(float time) override;
  // On the world's map plane (x, z); empty while the Cover plug-in is not
  // prepared, or without a Physical part to take the box from.
  const Footprint& getOutline() const { return m_outline; }

 private:
  void outlineFromCover(const AICoverPlugIn& cover, const AIObjectAdapter& aiObject);
  void outlineFromBox();

  Footprint m_outline;
};

}  // namespace orka::ks::ai
