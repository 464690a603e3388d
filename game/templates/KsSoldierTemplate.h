#pragma once
// KsSoldierTemplate: the soldier kind. It owns the soldier's skeleton and
// binds child parts to its bones, keeps per-part first-person and LOD records,
// the view and aiming limits, the default animation states, the medic and
// engineer abilities and the HUD icon names. It writes only the bundle's lines:
// none of its own values reach a saved script.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/world/BundleTemplate.h"
#include "game/templates/GameEnumerations.h"
#include "game/templates/GameTemplateKinds.h"

namespace orka::tes2::geom {
class Skeleton;
}

namespace orka::ks {

constexpr tes2::InterfaceId IID_ISoldierItemKey = 50331;

// The small interface of soldier templates: the item type of the kits their
// soldiers may take.
class ISoldierItemKey : public tes2::IBase {
 public:
  virtual void setItemHolderKey(int32_t key) = 0;
  virtual int32_t getItemHolderKey() = 0;
};

// What the first soldier of a template resolves by name; -1 for a bone,
// template or state that was not found.
struct SoldierResolvedIndexes {
  static constexpr int c_dieStates = 20;
  int32_t spineBone = -1;
  int32_t rightHandBone = -1;
  int32_t headBone = -1;
  // ExpPackProjectile, ExpPack, Detonator, MedPack, RepairPack, LandmineProjectile.
  int32_t templateIds[6] = {-1, -1, -1, -1, -1, -1};
  // Lb_StrafeLeft .. Lb_ExplosionBackward in the order of the names table.
  int32_t movementStates[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
  int32_t cameraShakes[4] = {-1, -1, -1, -1};
  int32_t hitStates[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
  int32_t dieStates[c_dieStates] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int32_t upperDefaults[3] = {-1, -1, -1};
  int32_t vehicleStates[3] = {-1, -1, -1};
};

// How a child part shows: firstPerson 1 shows it in first-person view only
// (outside vehicles); lodValue L >= 0 shows it in third-person view up to the
// soldier's LOD value L, a negative L beyond -L.
struct SoldierPartRecord {
  int32_t firstPerson = 0;
  float lodValue = 1.0f;
};

struct SoldierBoneBinding {
  int32_t childIndex = -1;
  int32_t boneIndex = -1;
  int32_t copyLinks = 0;
};

class KsSoldierTemplate : public tes2::world::BundleTemplate {
 public:
  using AsmFlags = ks::AsmFlags;
  static constexpr int c_stanceCount = 3;  // standing, crouching, lying

  KsSoldierTemplate() = default;

  tes2::ClassId getClassId() override { return CLSID_KsSoldierTemplate; }
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override;
  tes2::world::IObjectTemplate* queryTemplateInterface(uint32_t family) override;
  // A KsSoldier; null ("mem err" logged) while the soldier pool does not exist.
  tes2::world::IObject* createObject() override;

  // Run by every soldier construction; works only while the ExpPackProjectile
  // id is still unresolved, so a level without that template repeats it.
  void resolveIndexes();
  const SoldierResolvedIndexes& resolved() const { return m_resolved; }

  // A skeleton that does not load leaves the template without one.
  void createSkeleton(const std::string& path);
  // Binds the last added child to the named bone; an unknown bone binds nothing.
  void bindToSkeletonPart(const std::string& boneName, int32_t copyLinks);
  void setSkeletonCollisionBone(const std::string& boneName, float radius, float shift, int32_t hitValue);
  // Both address the record of the last added child; nothing before any child.
  void setIsFirstPersonPart(int32_t mode);
  void setLodValue(float value);
  // Stores the state's index for layer 0 or 1; an unknown state is logged.
  void setAnimationState(int32_t layer, const std::string& stateName);
  // False (and logged) for a stance outside 0..2.
  bool setPoseCameraPos(int32_t stance, const tes2::Vec3& position);

  tes2::geom::Skeleton* skeleton() const { return m_skeleton; }
  const std::vector<SoldierPartRecord>& partRecords() const { return m_partRecords; }
  const std::vector<SoldierBoneBinding>& boneBindings() const { return m_boneBindings; }

  virtual void setItemCount(int32_t count) { m_itemCount = count; }
  virtual int32_t getItemCount() { return m_itemCount; }
  virtual void setNameTagOffset(const tes2::Vec3& offset) { m_nameTagOffset = offset; }
  virtual tes2::Vec3 getNameTagOffset() { return m_nameTagOffset; }
  virtual void setSecondaryOffset(const tes2::Vec3& offset) { m_secondaryOffset = offset; }
  virtual tes2::Vec3 getSecondaryOffset() { return m_secondaryOffset; }
  virtual void setOffsetScale(float scale) { m_offsetScale = scale; }
  virtual float getOffsetScale() { return m_offsetScale; }
  virtual void setSoldierStandingIcon(const std::string& name) { m_texts[0] = name; }
  virtual std::string getSoldierStandingIcon() { return m_texts[0]; }
  virtual void setSoldierCrouchIcon(const std::string& name) { m_texts[1] = name; }
  virtual std::string getSoldierCrouchIcon() { return m_texts[1]; }
  virtual void setSoldierProneIcon(const std::string& name) { m_texts[2] = name; }
  virtual std::string getSoldierProneIcon() { return m_texts[2]; }
  virtual void setControlPointIcon(const std::string& name) { m_texts[3] = name; }
  virtual std::string getControlPointIcon() { return m_texts[3]; }
  virtual void setMinimapIcon(const std::string& name) { m_texts[4] = name; }
  virtual std::string getMinimapIcon() { return m_texts[4]; }
  virtual void setTicketIcon(const std::string& name) { m_texts[5] = name; }
  virtual std::string getTicketIcon() { return m_texts[5]; }
  virtual void setTeamFlagIcon(const std::string& name) { m_texts[6] = name; }
  virtual std::string getTeamFlagIcon() { return m_texts[6]; }
  virtual void setRadioLanguage(const std::string& name) { m_texts[7] = name; }
  virtual std::string getRadioLanguage() { return m_texts[7]; }

  float characterHeight = -0.9f;  // added to the skeleton root's height
  tes2::Vec3 center1pHands;
  // Scripts set the three pairs; until then they hold 0/0.
  tes2::Vec2 turnLeftRightAngle;     // left, right
  tes2::Vec2 pointUpDownAngle;       // up, down
  tes2::Vec2 liePointUpDownAngle;    // upper, lower
  float lodDistance = 500.0f;
  float firstPersonFov = 0.45f;
  tes2::Vec3 poseCameraPos[c_stanceCount];
  int32_t defaultAnimationStates[2] = {0, 0};  // lower body, upper body
  float healFactor = 0.1f;
  float selfHealFactor = 0.1f;
  float repairFactor = 0.1f;
  float parachuteDrag = 1.0f;
  float parachuteSpeed = 1.0f;
  float repairDistance = 3.0f;
  float disarmMinesDistance = 2.0f;
  float healDistance = 5.0f;
  float slowDownMod = 0.4f;

 protected:
  ~KsSoldierTemplate() override;

 private:
  int32_t lastChildIndex() { return getChildCount() - 1; }
  // The last added child's record, the list grown with fresh records up to
  // it; null before any child.
  SoldierPartRecord* lastChildRecord();

  // Counts through the template.
  class ItemKeyPart final : public ISoldierItemKey {
   public:
    explicit ItemKeyPart(KsSoldierTemplate& owner) : m_owner(owner) {}
    uint32_t addRef() override { return m_owner.addRef(); }
    uint32_t release() override { return m_owner.release(); }
    tes2::IBase* queryInterface(tes2::InterfaceId iid) override { return m_owner.queryInterface(iid); }
    void setItemHolderKey(int32_t key) override { m_owner.m_itemHolderKey = key; }
    int32_t getItemHolderKey() override { return m_owner.m_itemHolderKey; }

   private:
    KsSoldierTemplate& m_owner;
  };

  tes2::geom::Skeleton* m_skeleton = nullptr;
  ItemKeyPart m_itemKeyPart{*this};
  int32_t m_itemHolderKey = -1;
  int32_t m_itemCount = 12;
  tes2::Vec3 m_nameTagOffset;
  tes2::Vec3 m_secondaryOffset;
  float m_offsetScale = 1.0f;
  SoldierResolvedIndexes m_resolved;
  std::vector<SoldierPartRecord> m_partRecords;
  std::vector<SoldierBoneBinding> m_boneBindings;
  // Standing, crouching and prone icons, control-point, minimap, ticket and
  // team-flag icons, radio language.
  std::string m_texts[8];
};

}  // namespace orka::ks
