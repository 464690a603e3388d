#pragma once
// The AI's own descriptions of the things a level is made of. The console
// scripts fill their properties; the AI objects made from them read them.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ai/bot/core/AIEnumerations.h"
#include "ai/bot/world/Footprint.h"
#include "engine/core/Mat4.h"
#include "engine/core/RefCounted.h"
#include "engine/core/Vec.h"
#include "game/templates/GameEnumerations.h"

namespace orka::tes2::world {
class IObject;
}

namespace orka::ks::ai {

class AIObjectAdapter;
class AIObjectPart;
class AITemplate;
class AIWeaponData;

using CombatStrengths = std::array<int32_t, CSTNumberOfTypes>;

// The player input id that names no input.
constexpr int32_t c_noPlayerInput = 52;

// A part of an AITemplate. Reference counted: the plug-in registry and every
// template slot holding it keep one reference each, so a plug-in shared by
// two templates, added twice or never added is still destroyed exactly once.
class AITemplatePlugIn {
 public:
  static constexpr int c_kindCount = 6;

  virtual uint32_t addRef() = 0;
  virtual uint32_t release() = 0;
  // The slot in its template, 0..5.
  virtual int getKindIndex() const = 0;
  // The part this plug-in gives one AI object; null after a failed allocation.
  virtual AIObjectPart* createPart(AIObjectAdapter& aiObject, AITemplate& aiTemplate);
  virtual bool is3d() const { return false; }

 protected:
  virtual ~AITemplatePlugIn() = default;
};

template <int Kind>
class AITemplatePlugInKind : public tes2::RefCounted<AITemplatePlugIn> {
 public:
  static constexpr int c_kindIndex = Kind;
  int getKindIndex() const override { return Kind; }
};

class AICoverPlugIn final : public AITemplatePlugInKind<0> {
 public:
  AIObjectPart* createPart(AIObjectAdapter& aiObject, AITemplate& aiTemplate) override;
  // -1 asks for a value computed from the object's size and armor.
  float coverValue = 1.0f;
  float transparency = 0.0f;

  // What one face of the object offers: its centre, its normal and how far
  // its corners reach either side of the upright plane along the face.
  struct Face {
    tes2::Vec3 centroid;
    tes2::Vec3 normal;
    float positiveExtent = 0.0f;
    float negativeExtent = 0.0f;
  };
  // Once, from the first object served: its box in the world, the cover
  // height, the computed cover value, the outline, the faces and the AI
  // mesh's triangles.
  void prepare(AIObjectAdapter& aiObject);
  bool prepared = false;
  tes2::Vec3 worldBoxMin;
  tes2::Vec3 worldBoxMax;
  float coverHeight = 0.0f;
  // The lowest face of the geometry's box in the object's own frame, which
  // every object of the template shares; each object's cover information
  // moves it to where that object stands. Empty without geometry.
  Footprint outline;
  std::vector<Face> faces;
  // Three corners a triangle.
  std::vector<tes2::Vec3> aiMeshCorners;
};

class AIPhysicalPlugIn final : public AITemplatePlugInKind<1> {
 public:
  AIObjectPart* createPart(AIObjectAdapter& aiObject, AITemplate& aiTemplate) override;
  // Hit points of an object without armor: so many that nothing it takes counts.
  static constexpr float c_unarmoredHitPoints = 1000000.0f;
  int32_t strengthType = CSTInfantry;
  // Taken from the first object served: its armor's whole hit points above
  // the critical level (a million without armor), below 0 until then.
  float fullHitPoints = -1.0f;
  float mass = 0.0f;
  float volume = 0.0f;
  float extent = 0.0f;
  float unsetValue = 0.0f;
  bool prepared = false;
  // Once: full hit points, mass, volume and extent of the object.
  void prepare(tes2::world::IObject* object);
};

class AIMobilePlugIn final : public AITemplatePlugInKind<2> {
 public:
  AIObjectPart* createPart(AIObjectAdapter& aiObject, AITemplate& aiTemplate) override;
  int32_t vehicleNumber = -1;
  float maxSpeed = 0.0f;
  float turnRadius = 0.0f;
  float coverSearchRadius = 0.0f;
  float lodHeight = 0.75f;
  std::array<float, 2> soundSphereRadius{10.0f, 100.0f};
  std::array<float, 2> hearingProbability{0.01f, 0.1f};
  float avoidCollisionLookAhead = 5.0f;
  bool isTurnable = false;
};

class AIUnitPlugIn final : public AITemplatePlugInKind<3> {
 public:
  AIObjectPart* createPart(AIObjectAdapter& aiObject, AITemplate& aiTemplate) override;
  // Type outside the six kinds: no change.
  void setBattleStrength(int32_t type, int32_t value);
  void setStrategicStrength(int32_t index, int32_t value);

  CombatStrengths battleStrength{};
  std::array<int32_t, 2> strategicStrength{};
  int32_t equipmentType = 777;
  bool noPathfindingToObject = false;
  bool hasExposedSoldier = false;
  bool alwaysTargetSoldier = false;
  int32_t selectKey = 14;
  // Derived from the first object served.
  int32_t totalAmmunition = -1;
  bool strengthComputed = false;
  // The total ammunition and battle strengths from the loaded weapons the
  // object carries; nothing is computed for an object that carries none.
  void computeStrength(tes2::world::IObject* object);
};

class AIArmamentPlugIn final : public AITemplatePlugInKind<4> {
 public:
  AIObjectPart* createPart(AIObjectAdapter& aiObject, AITemplate& aiTemplate) override;
  bool isAntiAircraft = false;
  bool weaponsPrepared = false;
  // Once: the projectiles' damage and size of the weapons the object carries.
  void prepareWeapons(tes2::world::IObject* object);
};

// How a bot drives, aims and looks through the object's player inputs.
class AIControlInfoPlugInBase : public AITemplatePlugInKind<5> {
 public:
  // In console order: throttle, pitch, roll, yaw sensitivity; the same four
  // look-aheads; the same four scales; then look vertical and horizontal
  // sensitivity, look-ahead and scale.
  enum Value : int {
    c_throttleSensitivity, c_pitchSensitivity, c_rollSensitivity, c_yawSensitivity,
    c_throttleLookAhead, c_pitchLookAhead, c_rollLookAhead, c_yawLookAhead,
    c_throttleScale, c_pitchScale, c_rollScale, c_yawScale,
    c_lookVerticalSensitivity, c_lookHorizontalSensitivity, c_lookVerticalLookAhead,
    c_lookHorizontalLookAhead, c_lookVerticalScale, c_lookHorizontalScale,
    c_valueCount
  };

  // Degrees in, radians kept, each angle clamped to [-pi, pi].
  void setCameraRelativeMinRotationDeg(const tes2::Vec3& degrees);
  void setCameraRelativeMaxRotationDeg(const tes2::Vec3& degrees);

  // Masks of the controls in use: bit (input id modulo 32) per control.
  virtual uint32_t driveControls() const;
  virtual uint32_t aimControls() const;
  uint32_t lookControls() const;

  std::array<float, c_valueCount> values{};
  float maxSpeedBumpinessFallOff = 0.002f;
  int32_t driveThrottleControl = c_noPlayerInput;
  int32_t driveTurnControl = c_noPlayerInput;
  int32_t aimVerticalControl = c_noPlayerInput;
  int32_t aimHorizontalControl = c_noPlayerInput;
  int32_t lookVerticalControl = c_noPlayerInput;
  int32_t lookHorizontalControl = c_noPlayerInput;
  tes2::Vec3 cameraRelativeMinRotation;
  tes2::Vec3 cameraRelativeMaxRotation;
  // Derived: the camera's frame relative to the object, and its inverse.
  tes2::Mat4 cameraTransform;
  tes2::Mat4 cameraInverse;
  bool cameraPrepared = false;
  // The camera of the object's control object, relative to the object; tried
  // again at each call until a camera is found.
  bool prepareCamera(AIObjectAdapter& aiObject);

  AIObjectPart* createPart(AIObjectAdapter& aiObject, AITemplate& aiTemplate) override;

 protected:
  AIControlInfoPlugInBase();
};

class AIControlInfoPlugIn final : public AIControlInfoPlugInBase {};

// Shares the control-info slot: a template holds one of the two.
class AIControlInfo3dPlugIn final : public AIControlInfoPlugInBase {
 public:
  bool is3d() const override { return true; }
  uint32_t driveControls() const override;
  uint32_t aimControls() const override;

  float maxClimbAngle = 0.0f;
  float maxRollAngle = 0.0f;
  int32_t driveRollControl = c_noPlayerInput;
  int32_t drivePitchControl = c_noPlayerInput;
  int32_t aimThrottleControl = c_noPlayerInput;
  int32_t aimRollControl = c_noPlayerInput;
};

class AITemplate {
 public:
  // Part kinds, as the plug-in slots number them.
  enum PartKind : int { c_cover = 0, c_physical = 1, c_mobile = 2, c_unit = 3, c_armament = 4, c_controlInfo = 5 };

  explicit AITemplate(const std::string& name) : m_name(name) {}
  // Drops the template's references to its plug-ins.
  ~AITemplate();

  // A registry's template is held by the AI objects made from it while they
  // live, since the level's objects outlive an AI.reset or AI.kill in the
  // middle of a level: one its registry gave up goes with its last holder,
  // and with it the plug-ins the holders' parts read. A template its maker
  // owns is not held.
  void setRegistered() { m_registered = true; }
  bool isRegistered() const { return m_registered; }
  void hold() { ++m_holders; }
  void letGo();
  // The registry's side: deleted now unless an AI object holds it.
  void giveUp();
  AITemplate(const AITemplate&) = delete;
  AITemplate& operator=(const AITemplate&) = delete;

  const std::string& getName() const { return m_name; }
  // Takes a reference to the plug-in and puts it in its kind's slot, giving
  // up the one held there before. Null is ignored.
  void addPlugIn(AITemplatePlugIn* plugIn);
  AITemplatePlugIn* getPlugIn(int kindIndex) const;
  // Bit k set while a plug-in of kind k is held.
  uint32_t getKindMask() const { return m_kindMask; }
  bool isUnit() const { return (m_kindMask & (1u << c_unit)) != 0; }

  // The AI object for a world object made from this template, with the
  // plug-ins' parts attached in kind order; null after a failed allocation.
  AIObjectAdapter* createAIObject(int32_t value, tes2::world::IObject* object);

  uint32_t getTypes() const { return m_types; }
  void setTypes(uint32_t types) { m_types = types; }
  // A type below 0 (or beyond the mask) changes nothing.
  void addType(int32_t type);
  bool hasType(int32_t type) const { return type >= 0 && type < 32 && (m_types & (1u << type)); }

  float degeneration = 0.0f;
  float allowedTimeDiff = 0.0f;
  float basicTemp = 0.0f;
  bool commonKnowledge = false;
  bool secondary = false;

 private:
  std::string m_name;
  std::array<AITemplatePlugIn*, AITemplatePlugIn::c_kindCount> m_plugIns{};
  uint32_t m_kindMask = 0;
  uint32_t m_types = 0;
  uint32_t m_holders = 0;
  bool m_registered = false;
  bool m_givenUp = false;
};

class AIWeaponTemplate {
 public:
  // count values, all zero; a negative count gives none.
  explicit AIWeaponTemplate(int32_t count);
  const std::vector<float>& getValues() const { return m_values; }

  // As AITemplate's: the AI data of the weapons made from a registry's
  // weapon template hold it.
  void setRegistered() { m_registered = true; }
  bool isRegistered() const { return m_registered; }
  void hold() { ++m_holders; }
  void letGo();
  void giveUp();

  // The AI data of a weapon made from this template: for fire arms and hand
  // fire arms, none for any other class (and a message for the retired
  // bundle class). The object is kept, not owned.
  AIWeaponData* createAIObject(bool live, tes2::world::IObject* object);

  // Filled once, by the first weapon that starts; false when filled already.
  bool takeWeaponValues(float dragValue, float gravity, float velocity, int32_t projectile, int32_t ammo,
                        int32_t ammoUnit);

  // Stores the rate with it: 1 / time, or 0 for a time of 0.
  void setDeviationCorrectionTime(float time);
  float getDeviationCorrectionTime() const { return m_deviationCorrectionTime; }
  float getDeviationCorrectionRate() const { return m_deviationCorrectionRate; }
  // Types outside the six kinds read 0 and change nothing.
  int32_t getStrength(int32_t type) const;
  void setStrength(int32_t type, int32_t value);
  const CombatStrengths& getStrengths() const { return m_strength; }
  bool isFilled() const { return m_filled; }

  bool burst = false;
  bool indirect = false;
  bool isThrown = false;
  bool healing = false;
  bool useAimerOnly = false;
  int32_t projectileValue = -1;
  int32_t ammunitionUnit = 0;
  int32_t ammunition = 0;
  float drag = 0.0f;
  float minRange = 0.0f;
  float maxRange = 0.0f;
  float soundSphereRadius = 0.0f;
  float exitVelocity = 0.0f;
  float gravityFactor = 0.0f;
  float deviation = 5.0f;
  int32_t weaponActivate = c_noPlayerInput;
  int32_t weaponFire = c_noPlayerInput;
  // The material of the weapon's projectile, whose impact effect a shot the
  // AI decides leaves; -1 (none) until a fire arm of the weapon starts.
  int32_t impactEffect = -1;

 private:
  std::vector<float> m_values;
  bool m_filled = false;
  float m_deviationCorrectionTime = 10.0f;
  float m_deviationCorrectionRate = 0.1f;
  CombatStrengths m_strength{};
  uint32_t m_holders = 0;
  bool m_registered = false;
  bool m_givenUp = false;
};

class AIKitTemplate {
 public:
  explicit AIKitTemplate(KitType kitType) : m_kitType(kitType) {}
  KitType getKitType() const { return m_kitType; }

  // Types outside the six kinds read 0 and change nothing; so do strategic
  // indexes outside 0..1.
  int32_t getBattleStrength(int32_t type) const;
  void setBattleStrength(int32_t type, int32_t value);
  int32_t getStrategicStrength(int32_t index) const;
  void setStrategicStrength(int32_t index, int32_t value);
  // Copies the battle strengths of the object's Unit part, when it has one.
  void takeStrengthsFrom(AIObjectAdapter& aiObject);
  bool isTakenFromObject() const { return m_taken; }

  bool allowedAllied = true;
  bool allowedAxis = true;

 private:
  KitType m_kitType;
  std::array<int32_t, 2> m_strategicStrength{};
  CombatStrengths m_battleStrength{};
  bool m_taken = false;
};

}  // namespace orka::ks::ai
