#pragma once
// The free camera: every player's camera while dead or spectating. It follows
// teammates, or flies freely from the player's input while Game.EnableFreeCamera
// is on. Also the Game and Sound switches.
#include <cstdint>

#include "engine/core/Hook.h"
#include "engine/world/Bundle.h"
#include "engine/world/BundleTemplate.h"
#include "engine/world/Camera.h"
#include "engine/world/EntryAndSpawnPoints.h"
#include "engine/world/PlayerControlObjectDefaults.h"

namespace orka::tes2::world {

constexpr ClassId CLSID_FreeCameraTemplate = 38027;

extern bool g_enableFreeCamera;
extern float g_freeCameraBaseSpeed;
extern float g_freeCameraSlowSpeed;
extern float g_freeCameraFastSpeed;
// The game's death camera setting (0 or 1), read on every death-camera step.
extern int32_t g_serverDeathCameraType;
// Set by start-up: where a team's camera waits before spawning; null gives the origin.
extern Hook<Vec3 (*)(int32_t team)> g_beforeSpawnCameraPosition;

class FreeCameraTemplate : public BundleTemplate {
 public:
  ClassId getClassId() override { return CLSID_FreeCameraTemplate; }
  IObjectTemplate* queryTemplateInterface(uint32_t family) override;
  IObject* createObject() override;

 protected:
  ~FreeCameraTemplate() override = default;
};

class FreeCameraImpl : public BundleImpl, public ICamera, public IEnterable {
 public:
  IBase* queryInterface(InterfaceId iid) override;
  void start() override;
  void update(float tickTime, uint32_t updateFlags) override;
  void handleInput(const io::InputState* input, float a, float dt) override;
  void createNetworkable() override;

  // Free flight or teammate switching from one step of the player's inputs.
  void readCameraInput(const io::PlayerInputState& state, float dt);
  // The next living teammate, -1 (and the followed one kept) when there is none.
  int32_t selectNextPlayer(bool backward);
  int32_t getFollowedPlayerId() const { return m_followedPlayerId; }
  // What a client's networkable received.
  void setFollowedPlayerId(int32_t id) { m_followedPlayerId = id; }
  // At a death (on, with the dead player's object) and a respawn (off).
  void enable(bool on, IObject* object);
  // The server's step for a player that is not alive: rise, circle, then follow a teammate.
  void followUpdate();
  float getTimer() const { return m_timer; }

  // ICamera: the view is the object's own transform.
  bool computeView(float, Mat4& out) override {
    out = getTransform();
    return true;
  }
  bool setViewMode(int32_t mode, int32_t, bool) override {
    m_viewMode = 0;
    return mode == 0;
  }
  int32_t getViewMode() override { return m_viewMode; }
  bool getUseOutsideHudOffset() override { return false; }
  void setUseOutsideHudOffset(bool) override {}
  bool getUserFlag() override { return m_userFlag; }
  void setUserFlag(bool on) override { m_userFlag = on; }
  int32_t getCameraId() override { return 0; }
  bool restorePreviousViewMode() override { return false; }
  void setTargetObjectId(int32_t id) override { m_targetObjectId = id; }
  int32_t getTargetObjectId() override { return m_targetObjectId; }
  void setExternalMatrix(Mat4) override {}
  const Mat4& getExternalMatrix() override { return Mat4::identity(); }
  bool isMouseLookToggled() override { return false; }
  void updateSoldierView(float) override {}
  void applyZoom(IRenderView*) override {}
  void showExternalView(Mat4, float) override {}

  // IEnterable: one player at a time.
  bool enter(IPlayer* player, uint8_t& inputId) override;
  bool leave(IPlayer* player) override;
  IPlayer* getOccupant() override { return m_player; }

  IPlayerControlObject* getControlView() { return &m_controlView; }

 protected:
  explicit FreeCameraImpl(IObjectTemplate* objectTemplate);
  ~FreeCameraImpl() override = default;

 private:
  // The player-control view; it shares the player with the enterable view.
  class ControlView final : public PlayerControlObjectPart {
   public:
    explicit ControlView(FreeCameraImpl& camera);
    ~ControlView() override = default;
    IPlayer* getPlayer() override { return m_camera.m_player; }
    void setPlayer(IPlayer* player, bool force) override;
    void removePlayer(bool stayOccupied) override;
    IObject* detachPlayer() override;
    Vec3 getSecondaryOffset() override { return m_camera.m_cameraOffset; }
    float getOffsetScale() override { return m_camera.m_cameraOffset.x; }

   private:
    friend class FreeCameraImpl;
    FreeCameraImpl& m_camera;
  };

  ControlView m_controlView{*this};
  IPlayer* m_player = nullptr;
  Vec3 m_cameraOffset;
  bool m_userFlag = false;
  int32_t m_viewMode = 3;
  float m_timer = -1.0f;
  bool m_toggleReleased = true;
  int32_t m_followedPlayerId = -1;
  int32_t m_targetObjectId = -1;
  bool m_active = true;
  Mat4 m_startTransform;
  Vec3 m_startPosition;
  Vec3 m_lastOffset;

  void resetToBeforeSpawn();
  void chaseFollowed(IPlayer* followed);
  void keepAboveGround();
  // Looks from the camera's place at the target; identity when it cannot.
  void lookAt(const Vec3& eye, const Vec3& target, const Vec3& upReference);
};

using FreeCamera = ObjectShell<FreeCameraImpl, CLSID_PlayerObject>;

}  // namespace orka::tes2::world
