#pragma once
// KsSoldier: the infantry figure a human or AI player controls. A bundle
// object with its own display and collision skeletons, children bound to
// bones, a camera list, a parachute child and a position history for
// lag-compensated hit tests. It is its own control object (position 0).
// Animation, update, actions, items and kits join it in their own files.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Mat4.h"
#include "engine/geom/AnimationState.h"
#include "engine/io/InputState.h"
#include "engine/world/Bundle.h"
#include "engine/world/IPlayerControlObject.h"
#include "engine/world/ISoldierView.h"
#include "engine/world/physics/ArmorServices.h"
#include "game/objects/IItemHolder.h"
#include "game/objects/SoldierMotionServices.h"
#include "game/templates/GameObjectInterfaces.h"

namespace orka::tes2::geom {
class Skeleton;
}
namespace orka::tes2::world {
class BlockPool;
class IPhysicsNode;
}

namespace orka::ks {

class KsSoldierTemplate;
class AIComponent;
class IItem;

constexpr tes2::ClassId CLSID_SoldierNetworkable = 39003;

// The state word bits a soldier keeps.
enum SoldierStateBits : uint16_t {
  SSMovingForward = 0x1,
  SSMovingBackward = 0x2,
  SSStrafeLeft = 0x4,
  SSStrafeRight = 0x8,
  SSParachuteOpen = 0x10,
  SSZoomed = 0x20,
  SSOnGround = 0x40,
  SSAltFireLock = 0x80,
  SSParachuteSteering = 0x2000,
  SSLongAirborne = 0x4000,
};

struct SoldierBoneChild {
  tes2::world::IObject* object = nullptr;
  int32_t firstBone = -1;
  int32_t boneCount = 0;
};

class KsSoldierImpl : public tes2::world::BundleImpl,
                      public tes2::world::ISoldierView,
                      public tes2::world::ISwimmingState,
                      public IItemHolder,
                      public IKsSoldier {
 public:
  static constexpr int c_historySize = 16;
  // From the soldier pool; null ("mem err" logged) while it does not exist.
  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* block) noexcept;

  tes2::IBase* queryInterface(tes2::InterfaceId iid) override;
  void start() override;
  void stop() override;
  void destroy() override;
  void createNetworkable() override;

  // ISoldierView.
  // Index -1 clears the camera shake; 0 to 3 pick the template's shakes.
  void setAnimationStateByIndex(int32_t index, int32_t, int32_t) override;
  // Only a local human player's soldier goes to first person.
  void setFirstPerson(bool on) override;
  void updateEyeMatrix(float) override {}
  const tes2::Mat4& getEyeMatrix() override { return m_eyeMatrix; }

  // ISwimmingState: the lower-body state's swimming flag.
  bool isSwimming() override;
  // A hit by a projectile of the team: the friendly-fire sound, at most every 3 s.
  virtual void playFriendlyHit(int32_t team);

  // The control-object side (also reached through interface 50373).
  tes2::world::IPlayerControlObject* controlObject() { return &m_control; }
  // Ignored for a null player.
  void setPlayer(tes2::world::IPlayer* player, bool force);
  void removePlayer(bool stayOccupied);
  tes2::world::IObject* detachPlayer();

  // Called by a vehicle position the soldier leaves; event 21 clears it again after 2 s.
  void leaveVehicle(tes2::world::IObject* vehicleRoot);
  // The shooter's view of where the soldier stood; the current position
  // unless the server tests a network player's shot.
  const tes2::Vec3& getLagCompensatedPosition(tes2::world::IPlayer* shooter);
  // Camera distance over the template's LOD distance, 0..1; stores the camera distance.
  float getDistanceFactor();
  // Shows and hides the direct children by view, distance and vehicle.
  void updateChildVisibility();
  // Writes the position into the history and moves the index on.
  void recordPosition(const tes2::Vec3& position);

  // Animation states, reactions and pose.
  static constexpr int c_lowerBody = 0;
  static constexpr int c_upperBody = 1;
  static constexpr int c_cameraShakeBody = 2;
  static constexpr int c_handSignBody = 3;
  // Lower body, upper body, camera shake, hand signs and speech.
  tes2::geom::AnimationState bodyStates[4];
  // Body 0 or 1 by state name; unknown names and other bodies are ignored.
  void setAnimationState(int32_t body, const std::string& name, bool force) override;
  // Starts or ends climbing when the lower state's climbing flag changes.
  void setAnimationStateById(int32_t body, int32_t state);
  void setBodyState(int32_t body, int32_t state);
  void resetFace();
  void handleDamage(float amount) override;
  // The reaction to hit points that fell (amount > 0) or rose by amount:
  // hit and die states, the healed sound.
  void onHitPointsChanged(float amount);
  // The pose of a soldier entering or leaving a vehicle position.
  void resetPose(uint32_t flags, const std::string& lowerName, const std::string& upperName);
  // The lower-body state's flag word (KsSoldierTemplate::AsmFlags bits).
  uint32_t lowerStateFlags();
  // 0 standing, 1 crouching, 2 lying.
  int32_t stance();
  bool isParachuteOpen() const { return (stateBits & SSParachuteOpen) != 0; }
  // The push of an explosion; only a dead body turns along it.
  void explosionReaction(bool turn);
  // The hip twist a movement state word asks for.
  static float hipTwistTargetFor(uint16_t bits);
  void frameUpdate(float step) override;
  void preDraw(float step, float distance) override;
  void poseSkeleton(float step);

  // Fixed-step update and input.
  void update(float step, uint32_t flags) override;
  // The player's input step hands over its player input record.
  void handleInput(const tes2::io::InputState* input, float value, float step) override;
  void handleSoldierInput(tes2::world::IPlayer* player, const tes2::io::PlayerInputState& input, float step);
  void selectPreferredItem();
  // What the last input step asked the soldier's feet for.
  tes2::Vec3 moveVelocity;
  tes2::io::PlayerInputState input;
  // Ladders and swimming, parachute, kit parts, repair and heal.
  virtual void startClimbing();
  virtual void endClimbing();
  virtual void ladderInput(tes2::io::PlayerInputState& input, tes2::Vec3& move);
  virtual void swimmingInput(tes2::io::PlayerInputState& input, tes2::Vec3& move);
  virtual void updateSwimming(float step);
  virtual void closeParachute();
  virtual void updateKitPartsRemote(float step);
  // Bit 0x1: lower name given, 0x2: upper name given.
  virtual int32_t kitPartStates(uint32_t flags, std::string& lower, std::string& upper);
  virtual std::string kitPartUpperState(uint32_t flags);
  virtual bool kitPartAllowsAirMovement();
  virtual void kitPartsInput(const tes2::io::PlayerInputState& state, uint32_t flags, tes2::world::IPlayer* player);
  virtual void applyKitPartThrust();
  virtual void endHealEvent();
  virtual void endRepairEvent();
  // The body state's sound trigger through the soldier-sound player.
  virtual void playStateSound(float step);
  // The first-person hands shake with the camera-shake state (and, on foot,
  // with the body's own shakes).
  virtual void updateHandsMatrix(float step);
  // The item holder's side. An item in the middle of its fire cycle keeps
  // the upper body where it is.
  bool itemAllowsAnimationChange();
  // Adds this step's recoil to turn and look and uses the step up.
  void useRecoilStep(float& turn, float& look);
  // The explosive pack's detonator, else the kit's item order by ammunition left.
  void selectPreferredItemOfKit();
  // The kit's item order (indexes, best first); empty without a kit.
  std::vector<int32_t> kitItemOrder();
  // By id, what goes with the soldier when he is removed: his weapons, in
  // hand or not (those out of hand are nobody's children), and the emptied
  // kit he took them from. A carried flag stays on the field.
  std::vector<int32_t> gearIds();
  // The active hand fire arm's per-step deviation, with whether the soldier jumps.
  void tellItemJump(bool jump);
  // The seat's multipliers of the look limits.
  struct SeatLook {
    float left = 0.6f;
    float right = 0.6f;
    float up = 0.4f;
    float down = 0.4f;
    float sway = 0.6f;
  };
  // False when the parent is no seat.
  bool seatLookFactors(SeatLook& factors);
  // A kit of the template, started and taken; unknown names do nothing.
  void addKitByName(const std::string& name) override;

  // Collisions, state word, ladders and swimming.
  bool handleCollision(tes2::world::IObject* other, const tes2::world::ObjectContact& contact) override;
  // The template's camera position for the stance; zero outside 0..2.
  tes2::Vec3 getCameraPosition(int32_t stance);
  // The points others look and aim at, in the soldier's frame: the head (the
  // current stance's camera position) and the chest halfway below it. None
  // without a template.
  std::vector<tes2::Vec3> bodyPoints();
  void setCameraShakeState(int32_t state);
  // The word the soldier's networkable sends from the server to its clients.
  uint16_t captureStateWord();
  void applyStateWord(uint16_t word);
  void noteExplosionPush();
  void playNotifySound();
  // The climbing position in front of the ladder for a world position; zero without ladder geometry.
  tes2::Vec3 placeOnLadder(const tes2::Vec3& position, tes2::world::IObject* onLadder);

  KsSoldierTemplate* soldierTemplate() const { return m_soldierTemplate; }
  // Kits and their hand-over.
  // Takes a kit part; false unless the object is one or its bone is missing.
  bool addKitPartObject(tes2::world::IObject* part);
  // Binds a child to bones of the display skeleton; false when the bone is missing.
  bool addKitPart(tes2::world::IObject* object, int32_t boneId, int32_t boneCount);
  bool removeKitPart(tes2::world::IObject* object);
  // Empties the kit into the soldier, dropping the kit carried before.
  bool addKit(tes2::world::IObject* kit);
  // Puts everything but a carried flag back and lays the kit on the ground below.
  bool dropKit();
  // The least damping of the active kit parts, 1 without any.
  float getKitPartDamping();
  bool isFirstPerson() const { return m_firstPerson; }
  bool isThirdPerson() const { return m_thirdPerson; }
  bool isOccupied() const { return m_occupied; }
  tes2::world::IPlayer* getPlayer() const { return m_player; }
  tes2::geom::Skeleton* getDisplaySkeleton() const { return m_displaySkeleton; }
  tes2::geom::Skeleton* getCollisionSkeleton() const { return m_collisionSkeleton; }
  tes2::world::IObject* getParachute() const { return m_parachute; }
  tes2::IBase* getCollisionMesh() const { return m_collisionMesh; }
  const std::vector<SoldierBoneChild>& getBoneChildren() const { return m_boneChildren; }
  const std::vector<int32_t>& getWeaponIds() const { return m_weaponIds; }
  std::vector<int32_t>& weaponIds() { return m_weaponIds; }

  // Fields the soldier's other parts read and write.
  std::vector<tes2::world::IObject*> weapons;
  std::vector<tes2::world::IObject*> activeKitParts;
  int32_t savedUpperDefaultState = -1;
  int32_t savedLowerState = -1;
  int32_t savedUpperState = -1;
  float speedMultiplier = 1.0f;
  int32_t historyIndex = 0;
  tes2::Vec3 positionHistory[c_historySize];
  std::vector<int32_t> positionIds;
  float medicalProgress = -1.0f;
  float repairProgressShown = -1.0f;
  float repairProgress = -1.0f;
  float repairDisplayTime = 0.0f;
  float distanceFactor = 0.0f;
  float cameraDistance = 0.0f;
  int32_t kitType = -1;
  bool dead = false;
  tes2::Vec3 firstPersonOffsetTarget;
  tes2::Vec3 firstPersonOffset;
  float firstPersonFovTarget = 1.0f;
  float firstPersonFov = 1.0f;
  float lookPitch = 0.0f;
  float headYaw = 0.0f;
  float swayPitch = 0.0f;
  float swayYaw = 0.0f;
  // Lower body, upper body: the states the animation layers start in.
  int32_t lowerState = 0;
  int32_t upperState = 0;
  int32_t itemStateOwner = -1;
  int32_t itemHolderKey = -1;
  int32_t activeItem = -1;
  float hipTwist = 0.0f;
  float hipTwistTarget = 0.0f;
  int32_t ladderContact = 0;
  tes2::world::IObject* ladder = nullptr;
  float ladderPosition = -4711.0f;
  tes2::Vec3 groundNormal{0.0f, 1.0f, 0.0f};
  bool useTerrainNormal = false;
  float airborneTime = 0.0f;
  uint16_t stateBits = 0;
  std::vector<tes2::world::IObject*> inputObjects;
  std::vector<int32_t> kitPartIds;
  int32_t currentKit = -1;
  tes2::Mat4 handsMatrix;
  int32_t team = 0;
  int32_t recoilSteps = 0;
  float recoilPitch = 0.0f;
  float recoilYaw = 0.0f;
  float speechTimer = 0.0f;
  std::vector<char> speechQueue;
  tes2::world::IObject* support = nullptr;
  float countdown = 0.0f;
  int32_t voice = 0;
  float lastFriendlyHitTime = 0.0f;
  bool slowDownPending = false;
  bool inputFrozen = false;
  float skeletonRefreshTimer = 0.0f;
  tes2::world::IObject* vehicleLeft = nullptr;
  double lastExplosionTime = 0.0;
  int8_t strafeSpeed = 0;
  int8_t forwardSpeed = 0;
  float clock = 0.0f;
  float healTime = -1.0f;
  float repairTime = -1.0f;
  // Footsteps, landings and hits; none where soldiers are silent.
  std::unique_ptr<ISoldierSoundPlayer> soundPlayer;

  // Items and weapons.
  // The shell counts for the object and for its item holder.
  uint32_t addRef() override = 0;
  uint32_t release() override = 0;
  // The item holder; indexes run from 1 to the item count - 1.
  bool isAddItemOk(tes2::world::IObject* item, int32_t index) override;
  bool addItem(tes2::world::IObject* item, int32_t index) override;  // also IKsSoldier's
  tes2::world::IObject* getItem(int32_t index) override;
  tes2::world::IObject* removeItemObject(tes2::world::IObject* item) override;
  // The item stays in the weapon list.
  tes2::world::IObject* removeItem(int32_t index) override;
  void setItemHolderKey(int32_t key) override { itemHolderKey = key; }
  int32_t getItemHolderKey() override { return itemHolderKey; }
  // Selects the item by the player's choice (linked selection, HUD notice).
  void enableItem(int32_t index) override;
  // Puts the item in the hands where the choice is already made; an index
  // outside the range leaves the hands empty.
  void setActiveItem(int32_t index);
  // Puts the item away; the active index stays as it is.
  void disableItem(int32_t index);
  // Routes fire, alternate fire, reload and item selection to the hands.
  void handleEvent(int32_t event, intptr_t value) override;
  // The weapon list's entry of that object id; null (logged) without one.
  tes2::world::IObject* getWeaponFromId(int32_t id);
  void startRecoil();
  float getRecoilPitch();
  float getRecoilYaw();
  void playFireAnimation();
  // False during recoil and while a hand fire arm's change lock holds.
  bool canChangeItem();
  // The flag word of the lower-body state; 0 without one.
  uint32_t lowerBodyFlags();

  // Actions: repair, healing, signs, parachute.
  // One repair step, or a disarm step when crouching; true when something was done.
  bool repair();
  // One healing step on a wounded soldier of the same template nearby, else on itself.
  bool useMedPack();
  // Signs 0..6 show a hand sign; the symbols are spoken in any case.
  void showHandSign(int32_t sign, const std::string& symbols);
  void speak(int32_t sign, const std::string& symbols, const std::string& soundName);
  // Nothing without a sound object.
  void setVoice(int32_t voice);
  // A second call with the same value changes nothing.
  void setParachuteOpen(bool open);
  // The kit the soldier carries, wherever the object manager keeps it; null without one.
  tes2::world::IObject* getCurrentKitObject() { return findObjectById(currentKit); }
  // The object fastened to the soldier by id (-1 for none), gone with his death.
  int32_t getAttachedObjectId() const { return m_attachedObjectId; }
  void setAttachedObjectId(int32_t id) { m_attachedObjectId = id; }
  void clearAttachedObject() { m_attachedObjectId = -1; }
  // The attached object, wherever the object manager keeps it; null without one.
  tes2::world::IObject* getAttachedObject() { return findObjectById(m_attachedObjectId); }

 protected:
  explicit KsSoldierImpl(tes2::world::IObjectTemplate* objectTemplate);
  ~KsSoldierImpl() override;

 private:
  // Counts through the soldier; the soldier answers as position 0.
  class ControlPart final : public tes2::world::IPlayerControlObject {
   public:
    explicit ControlPart(KsSoldierImpl& owner) : m_owner(owner) {}
    uint32_t addRef() override { return m_owner.addRef(); }
    uint32_t release() override { return m_owner.release(); }
    tes2::IBase* queryInterface(tes2::InterfaceId iid) override { return m_owner.queryInterface(iid); }
    tes2::world::IPlayer* getPlayer() override { return m_owner.m_player; }
    tes2::world::IObject* getOccupant() override { return nullptr; }
    bool isOccupied() override { return m_owner.m_occupied; }
    bool getFlag() override { return m_owner.m_occupied; }
    int32_t getLastPlayerId() override { return -1; }
    double getLastExitTime() override { return -1.0; }
    void setPlayer(tes2::world::IPlayer* player, bool force) override { m_owner.setPlayer(player, force); }
    void removePlayer(bool stayOccupied) override { m_owner.removePlayer(stayOccupied); }
    tes2::world::IObject* detachPlayer() override { return m_owner.detachPlayer(); }
    int32_t getPcoId() override { return 0; }
    void setPcoIdIfUnset(int32_t) override {}
    const std::vector<tes2::world::ICamera*>& getCameras() override { return m_owner.m_cameras; }
    tes2::world::ICamera* nextCamera() override { return nullptr; }
    tes2::world::ICamera* getCurrentCamera() override;
    const std::map<int32_t, IPlayerControlObject*>& getPositions() override { return m_owner.m_positions; }
    const std::vector<int32_t>& getPcoPosIds() override { return m_owner.positionIds; }
    IPlayerControlObject* getInputTarget() override { return this; }
    void clearWeapons() override { m_owner.weapons.clear(); }
    void addWeapon(tes2::world::IObject* weapon) override { m_owner.weapons.push_back(weapon); }
    int32_t getWeaponCount() override { return static_cast<int32_t>(m_owner.weapons.size()); }
    const std::vector<tes2::world::IObject*>& getWeapons() override { return m_owner.weapons; }
    tes2::world::IObject* getWeapon(int32_t index) override;
    bool isSubPos() override { return false; }
    bool isSonarPos() override { return false; }
    bool isArtPos() override { return false; }
    void setTeam(int32_t team) override { m_owner.team = team; }
    void releaseTeam() override {}
    int32_t getTeam() override { return m_owner.team; }
    void addInputObject(tes2::world::IObject* object) override {
      auto& list = m_owner.inputObjects;
      if (std::find(list.begin(), list.end(), object) == list.end()) list.push_back(object);
    }
    void removeInputObject(tes2::world::IObject* object) override {
      auto& list = m_owner.inputObjects;
      if (auto found = std::find(list.begin(), list.end(), object); found != list.end()) list.erase(found);
    }
    void setAbandonTime(float) override {}
    void setSpawnerId(int32_t) override {}
    int32_t getSpawnerId() override { return -1; }
    void setHeldBySpawner(bool) override {}
    bool isHeldBySpawner() override { return false; }
    tes2::Vec3 getNameTagOffset() override;
    tes2::Vec3 getSecondaryOffset() override;
    float getOffsetScale() override;
    int32_t getVehicleCameraShake() override { return -1; }
    float getVehicleFov() override { return 0.0f; }

   private:
    KsSoldierImpl& m_owner;
  };

  // Animation states, reactions and pose.
  int32_t stateIndex(const std::string& name) const;
  void setStatesByName(const char* lower, const char* upper);
  void chooseDieStates(bool fromBehind, bool headHit);
  // The first bone binding with an animation, or all of them.
  void setFaceState(int32_t state, bool allBindings);
  void updateSpeech(float step);
  void poseThirdPerson(float pitch, float yaw);
  // The item in the hands and the bone-bound parts follow the posed skeleton.
  void attachToBones(float step);
  // Fixed-step update and input.
  tes2::world::IPhysicsNode* physicsNode();
  void orientBody(tes2::world::IPhysicsNode* node, float share, bool toGround);
  void updateCamera();
  void updateCollisionSkeleton(float step);
  void endHealAndRepair();

  // Collisions, state word, ladders and swimming.
  void updateSupport(tes2::world::IObject* other);
  void landFromExplosion(const tes2::world::ObjectContact& contact);
  // Leaves the ladder from the top, the bottom or into water.
  bool ladderLeaveCheck(float& forward);
  void beginClimbFromInput(float a);
  // Whether the lower body is in the template's movement state of that slot.
  bool inLowerState(int movementState);

  void bindTree();
  // Kits and their hand-over.
  tes2::world::IObject* findObjectById(int32_t id);
  // The kit lies on the nearer of the terrain and the first object below, tilted to it.
  tes2::Mat4 kitPlacement();
  void bindNode(tes2::world::IObject* node, int level, int32_t position);
  void collectCameras();
  // The first-person value down the tree, kit parts switched by view.
  void passFirstPersonValue(tes2::world::IObject* first, float value);
  void resetDisplaySkeleton();
  // The item at the active index, found among the soldier's descendants by its weapon id.
  IItem* activeItemObject();
  void leavePlayer(bool clearOccupied);
  tes2::world::ICamera* currentCamera() { return m_cameras.empty() ? nullptr : m_cameras.front(); }
  AIComponent* rootAi();

  // Items and weapons.
  bool isItemIndex(int32_t index) const { return index >= 1 && index < static_cast<int32_t>(m_weaponIds.size()); }
  // The index, or the item's own one when it is out of range; -1 when both are.
  int32_t itemIndexFor(tes2::world::IObject* item, int32_t index);
  // Selection shared by enableItem (byChoice) and setActiveItem.
  void selectItem(int32_t index, bool byChoice);
  void raiseActiveItem();
  bool changeLockAllows();
  // The active item as an object; null when there is none.
  tes2::world::IObject* activeItemObjectAsObject();
  bool isResolvedTemplate(tes2::world::IObject* object, int which) const;
  void giveActiveItem(int32_t event, intptr_t value);
  void handleWeaponEvent(int32_t event, intptr_t value);
  void signalOutOfAmmo();
  void playReloadAnimation();
  // Switches the body to the named state when the state machine knows it.
  void setBodyStateByName(int32_t body, const std::string& name);
  float recoilFactor(float amplitude);
  void weaponsChanged();
  void passFirstPersonValueTo(tes2::world::IObject* node, float value);

  // Actions: repair, healing, signs, parachute.
  void writeStatusParam(const char* name);
  void beginHealEvent(tes2::world::IPlayer* healed);
  // Gives the matching explosive item its round back and removes the projectile.
  void disarmProjectile(tes2::world::IObject* object, int32_t itemIndex);
  // False (logged when the machine lacks "HandSign_Freeze") without the hand sign states.
  bool setHandSignState(int32_t sign);

  KsSoldierTemplate* m_soldierTemplate = nullptr;
  ControlPart m_control{*this};
  tes2::IBase* m_collisionMesh = nullptr;
  std::vector<SoldierBoneChild> m_boneChildren;
  std::vector<int32_t> m_weaponIds;
  bool m_occupied = false;
  bool m_firstPerson = false;
  bool m_thirdPerson = true;
  tes2::world::IObject* m_parachute = nullptr;
  tes2::geom::Skeleton* m_displaySkeleton = nullptr;
  tes2::geom::Skeleton* m_collisionSkeleton = nullptr;
  tes2::world::IPlayer* m_player = nullptr;
  std::vector<tes2::world::ICamera*> m_cameras;
  std::map<int32_t, tes2::world::IPlayerControlObject*> m_positions;
  tes2::Mat4 m_eyeMatrix;
  int32_t m_attachedObjectId = -1;
};

using KsSoldier = tes2::world::ObjectShell<KsSoldierImpl, tes2::world::CLSID_PlayerObject>;

// The soldier pool (256 soldiers), created by the game template module's init.
tes2::world::BlockPool& soldierPool();
// A soldier of the template, or null without the pool.
tes2::world::IObject* createSoldier(KsSoldierTemplate* soldierTemplate);
// The soldier behind an object made from a soldier template, else null.
KsSoldierImpl* soldierObjectOf(tes2::world::IObject* object);

}  // namespace orka::ks
