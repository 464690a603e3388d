#pragma once
// What one side knows about one AI object. The object's own side (and every
// side, for objects whose template shares its knowledge) reads the live object
// through a FullInformation; the other sides keep a DegeneratingInformation, a
// snapshot refreshed at most once per allowed time difference whose certainty
// falls with the time since the side last perceived the object. Everything
// outside the object reaches an information through its handle.
#include <array>
#include <cstdint>

#include "ai/utils/MemoryPool.h"
#include "engine/core/Mat4.h"
#include "engine/core/Vec.h"

namespace orka::ks::ai {

class AIObjectAdapter;
class AITemplate;

// One part of an information, made by the AI object's part of the same index.
class PhysicalInformationPart;
class MobileInformationPart;
class ArmamentInformationPart;

class InformationPart {
 public:
  virtual ~InformationPart() = default;
  // The part as its kind's class, or null: the bots read the parts every
  // step, and a cast across the pooled parts' bases costs more than the read.
  virtual PhysicalInformationPart* asPhysical() { return nullptr; }
  virtual MobileInformationPart* asMobile() { return nullptr; }
  virtual ArmamentInformationPart* asArmament() { return nullptr; }
  // Physical 0, Cover 1, Mobile 2, Unit 3, Armament 4, ControlInfo 5.
  virtual int getIndex() const = 0;
  virtual void update(float /*time*/) {}
  // The Physical part: the object's radius on the map, and its condition
  // (current value over the template's maximum).
  virtual float getRadius() const { return 0.0f; }
  virtual float getRatio() const { return 1.0f; }
  // The Unit part: its ammunition ratio, and the condition factor it keeps.
  virtual float getAmmunitionRatio() const { return 1.0f; }
  virtual void setConditionFactor(float /*factor*/) {}
};

// Null for no part, or a part of another kind.
inline PhysicalInformationPart* physicalPartOf(InformationPart* part) { return part ? part->asPhysical() : nullptr; }
inline MobileInformationPart* mobilePartOf(InformationPart* part) { return part ? part->asMobile() : nullptr; }
inline ArmamentInformationPart* armamentPartOf(InformationPart* part) { return part ? part->asArmament() : nullptr; }

class AIObjectInformation {
 public:
  enum Kind : int32_t { c_full = 0, c_degenerating = 1, c_none = 3 };
  static constexpr int c_partCount = 6;
  static constexpr uint32_t c_initialPartMask = 64;
  static constexpr int c_unitPart = 3;

  virtual ~AIObjectInformation();
  AIObjectInformation(const AIObjectInformation&) = delete;
  AIObjectInformation& operator=(const AIObjectInformation&) = delete;

  virtual int32_t getKind() const { return c_none; }
  virtual void raiseCertainty(float time, float level) = 0;
  virtual void update(float time) = 0;
  // At the AI clock's time (0 without a clock).
  float getCertaintyNow() const;
  virtual float getCertainty(float time) const = 0;
  virtual tes2::Vec3 getPosition() const = 0;
  virtual tes2::Mat4 getTransform() const = 0;
  tes2::Vec3 getForward() const { return getTransform().row(2); }
  virtual int32_t getSide() const = 0;

  // Takes the part at its index while that slot is free and the index below
  // 6; false (the part not taken) otherwise.
  bool addPart(InformationPart* part);
  InformationPart* getPart(int index) const;

  uint32_t getTypes() const { return m_types; }
  bool hasType(int32_t type) const { return type >= 0 && type < 32 && (m_types & (1u << type)); }
  float getAllowedTimeDiff() const { return m_allowedTimeDiff; }
  uint32_t getPartMask() const { return m_partMask; }
  bool isUnit() const { return (m_partMask & (1u << c_unitPart)) != 0; }
  float getTemperature() const { return m_temperature; }
  void setTemperature(float temperature) { m_temperature = temperature; }
  float getBasicTemperature() const { return m_basicTemperature; }
  float getSnapshotTime() const { return m_snapshotTime; }
  AIObjectAdapter* getAIObject() const { return m_aiObject; }
  // The radius of the grid circle: the Physical part's, 0 without one.
  float getCircleRadius() const;

 protected:
  AIObjectInformation(AIObjectAdapter& aiObject, uint32_t types, float allowedTimeDiff, float basicTemperature);
  // The Unit part's condition factor from the Physical part's ratio.
  void updateCondition(float time);
  void updateParts(float time);

  uint32_t m_types;
  float m_allowedTimeDiff;
  uint32_t m_partMask = c_initialPartMask;
  float m_temperature;
  float m_basicTemperature;
  float m_snapshotTime = -1.0f;
  AIObjectAdapter* m_aiObject;
  std::array<InformationPart*, c_partCount> m_parts{};
};

// The object's own side: answers from the live object, always certain.
class FullInformation final : public AIObjectInformation, public PooledObject<FullInformation, 30> {
 public:
  using PooledObject<FullInformation, 30>::operator new;
  using PooledObject<FullInformation, 30>::operator delete;

  FullInformation(AIObjectAdapter& aiObject, uint32_t types, float basicTemperature, float allowedTimeDiff,
                  float time);

  int32_t getKind() const override { return c_full; }
  void raiseCertainty(float time, float /*level*/) override { update(time); }
  void update(float time) override;
  float getCertainty(float /*time*/) const override { return 1.0f; }
  tes2::Vec3 getPosition() const override;
  tes2::Mat4 getTransform() const override;
  int32_t getSide() const override;
};

// Another side's picture of the object.
class DegeneratingInformation final : public AIObjectInformation,
                                      public PooledObject<DegeneratingInformation, 30> {
 public:
  using PooledObject<DegeneratingInformation, 30>::operator new;
  using PooledObject<DegeneratingInformation, 30>::operator delete;

  DegeneratingInformation(AIObjectAdapter& aiObject, uint32_t types, float degeneration, float basicTemperature,
                          float allowedTimeDiff, float time, int32_t sideIndex);

  int32_t getKind() const override { return c_degenerating; }
  void raiseCertainty(float time, float level) override;
  void update(float time) override;
  // With a degeneration of 0 the knowledge is certain at the last perceived
  // time and gone after it.
  float getCertainty(float time) const override;
  tes2::Vec3 getPosition() const override { return m_position; }
  tes2::Mat4 getTransform() const override { return m_transform; }
  int32_t getSide() const override { return m_side; }

  float getLastPerceivedTime() const { return m_lastPerceivedTime; }
  float getDegeneration() const { return m_degeneration; }
  int32_t getSideIndex() const { return m_sideIndex; }

 private:
  float m_lastPerceivedTime;
  float m_degeneration;
  tes2::Vec3 m_position;
  tes2::Mat4 m_transform;
  int32_t m_side;
  int32_t m_sideIndex;
};

}  // namespace orka::ks::ai
