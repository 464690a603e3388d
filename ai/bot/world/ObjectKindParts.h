#pragma once
// The per-object parts of the control-info, mobile, armament and cover
// plug-ins: how the object's camera may turn, how it moves and sounds, which
// weapons it carries in its eight slots, and its faces for cover search.
#include <array>
#include <cstdint>
#include <memory>
#include <set>

#include "ai/bot/world/AIObjectParts.h"
#include "engine/core/Mat4.h"
#include "engine/core/Vec.h"

namespace orka::ks::ai {

class AIArmamentPlugIn;
class AIControlInfoPlugInBase;
class AICoverPlugIn;
class AIMobilePlugIn;
class AIWeaponData;

class ControlInfoObjectPart final : public AIObjectPart, public PooledObject<ControlInfoObjectPart, 20> {
 public:
  using PooledObject<ControlInfoObjectPart, 20>::operator new;
  using PooledObject<ControlInfoObjectPart, 20>::operator delete;
  ControlInfoObjectPart(AIObjectAdapter& aiObject, AIControlInfoPlugInBase& plugIn)
      : AIObjectPart(aiObject), m_plugIn(plugIn) {}
  int getIndex() const override { return 5; }
  // The own side only.
  InformationPart* createInformationPart(AIObjectHandle handle, bool ownSide) override;

  // Finds the camera of the object's control object until one is found.
  void update() override;

  // The vehicle the object sits in, or the object itself.
  tes2::Mat4 getVehicleTransform() const;
  // Yaw and pitch of the camera's look against the vehicle, as (yaw, pitch, 0).
  tes2::Vec3 getCameraAngles() const;
  // The camera's frame: its transform relative to the object, then the object's.
  tes2::Mat4 getCameraTransform() const;
  tes2::Vec3 getCameraPosition() const;
  // direction is a unit vector in world space; an axis whose limits are
  // exactly -pi and pi is not limited.
  bool isDirectionWithinRotationLimits(const tes2::Vec3& direction) const;
  bool isDirectionWithinPitchLimits(const tes2::Vec3& direction) const;
  bool isDirectionWithinYawLimits(const tes2::Vec3& direction) const;
  bool isCameraWithinRotationLimits() const;

 private:
  bool pitchPasses(const tes2::Mat4& camera, const tes2::Vec3& direction) const;
  bool yawPasses(const tes2::Mat4& camera, const tes2::Vec3& direction) const;

  AIControlInfoPlugInBase& m_plugIn;
};

class MobileObjectPart final : public AIObjectPart, public PooledObject<MobileObjectPart, 20> {
 public:
  MobileObjectPart* asMobile() override { return this; }
  using PooledObject<MobileObjectPart, 20>::operator new;
  using PooledObject<MobileObjectPart, 20>::operator delete;
  MobileObjectPart(AIObjectAdapter& aiObject, AIMobilePlugIn& plugIn);
  // Takes the portal listener off the portal manager before it goes.
  ~MobileObjectPart() override;
  int getIndex() const override { return 2; }
  InformationPart* createInformationPart(AIObjectHandle handle, bool ownSide) override;
  // Registers the portal listener once, when the object passes portals;
  // takes the position when the vehicle's map is in use, and finds the engine.
  void update() override;
  // The new position becomes the last valid one when the vehicle's map accepts it.
  void positionChanged() override;

  tes2::Vec3 getVelocity() const;
  tes2::Vec3 getAngularVelocity() const;
  bool getLastValidPosition(tes2::Vec3& out) const;
  void setLastValidPosition(const tes2::Vec3& position);
  // From the first radius at standstill to the second at the plug-in's maximum speed.
  float getSoundSphereRadius() const;
  float getSoundSphereRadiusAt(float speed) const;
  float getFullSpeedSoundSphereRadius() const;
  // The heat of the object's engine; 0 without one.
  float getEngineHeat() const;
  tes2::world::IObject* getEngine() const { return m_engine; }
  int32_t getPortalCell() const { return m_portalCell; }
  bool isPortalListenerRegistered() const { return m_registeredWith != nullptr; }
  AIMobilePlugIn& getPlugIn() const { return m_plugIn; }

 private:
  class PortalListener;
  void unregisterListener();

  AIMobilePlugIn& m_plugIn;
  int32_t m_portalCell = -1;
  std::unique_ptr<PortalListener> m_listener;
  tes2::world::IObject* m_registeredWith = nullptr;
  tes2::Vec3 m_lastValidPosition{-1.0f, -1.0f, -1.0f};
  bool m_hasLastValidPosition = false;
  tes2::world::IObject* m_engine = nullptr;  // a descendant of the object: lives as long as it
};

class ArmamentObjectPart final : public AIObjectPart, public PooledObject<ArmamentObjectPart, 20> {
 public:
  ArmamentObjectPart* asArmament() override { return this; }
  using PooledObject<ArmamentObjectPart, 20>::operator new;
  using PooledObject<ArmamentObjectPart, 20>::operator delete;
  static constexpr int c_slotCount = 8;
  using Slots = std::array<AIWeaponData*, c_slotCount>;

  ArmamentObjectPart(AIObjectAdapter& aiObject, AIArmamentPlugIn& plugIn)
      : AIObjectPart(aiObject), m_plugIn(plugIn) {}
  int getIndex() const override { return 4; }
  InformationPart* createInformationPart(AIObjectHandle handle, bool ownSide) override;
  // Refills the slots from the weapons the object carries and raises the
  // Unit part's strengths to those of its loaded, non-healing weapons.
  void update() override;
  // update, then every armament information made here rebuilds its copy.
  void refresh() override;

  // Inputs 14..21 give slots 0..7; no input (52) gives 1, or 0 with the fire input 8; others -1.
  static int32_t weaponSlotOfInput(int32_t activateInput, int32_t fireInput);
  // Puts the weapon in its template's slot; false (not stored) without one.
  bool placeWeapon(AIWeaponData* weapon);
  void clearSlots() { m_slots.fill(nullptr); }
  const Slots& getSlots() const { return m_slots; }
  AIWeaponData* getWeapon(int32_t slot) const;
  int32_t getSelectedSlot() const { return m_selectedSlot; }
  // An index outside the slots selects 0.
  void selectSlot(int32_t slot);
  // A vehicle: the selected slot when filled, else the first filled one (-1
  // for none); a soldier: its weapon number - 1; anything else 0.
  int32_t getCurrentWeaponIndex() const;
  // The weapon used last; null when none of them was ever used.
  AIWeaponData* getLastUsedWeapon() const;
  void addAmmunitionIfSide(float fraction, int32_t side);
  // The loaded, non-healing weapon of the largest summed battle strength
  // (the first of equal ones); null when no weapon is loaded.
  AIWeaponData* getBestWeapon() const;
  // The Unit part's battle strengths from the weapons in the slots.
  void updateUnitStrengths();
  const std::set<AIObjectHandle>& getInformationHandles() const { return m_handles; }
  AIArmamentPlugIn& getPlugIn() const { return m_plugIn; }

 private:
  AIArmamentPlugIn& m_plugIn;
  Slots m_slots{};
  int32_t m_selectedSlot = 0;
  std::set<AIObjectHandle> m_handles;
};

class CoverObjectPart final : public AIObjectPart, public PooledObject<CoverObjectPart, 30> {
 public:
  using PooledObject<CoverObjectPart, 30>::operator new;
  using PooledObject<CoverObjectPart, 30>::operator delete;
  CoverObjectPart(AIObjectAdapter& aiObject, AICoverPlugIn& plugIn) : AIObjectPart(aiObject), m_plugIn(plugIn) {}
  int getIndex() const override { return 0; }
  InformationPart* createInformationPart(AIObjectHandle handle, bool ownSide) override;
  // Prepares the plug-in with this object the first time.
  void update() override;
  // The outlines of the informations that read the object live follow it.
  void positionChanged() override;
  AICoverPlugIn& getPlugIn() const { return m_plugIn; }

  // The faces of the object's collision mesh; 0 without one.
  int32_t getFaceCount() const;
  int32_t getFaceVertexCount(int32_t face) const;
  tes2::Vec3 getFaceVertex(int32_t face, int32_t vertex) const;
  // The plug-in's data of the face (prepared; zero outside its faces).
  tes2::Vec3 getFaceNormal(int32_t face) const;
  tes2::Vec3 getFaceCentroid(int32_t face) const;
  float getFacePositiveExtent(int32_t face) const;
  float getFaceNegativeExtent(int32_t face) const;

 private:
  AICoverPlugIn& m_plugIn;
};

}  // namespace orka::ks::ai
