#pragma once
// Cameras: parts of a vehicle or soldier tree that compute the view the game
// renders through, in one of several view modes. The template is a rotational
// bundle template; the object a rotational bundle that answers ICamera.
#include <cstdint>
#include <deque>

#include "engine/world/RotationalBundle.h"

namespace orka::tes2 {
class IRenderView;
}

namespace orka::tes2::world {

class IPlayerControlObject;

constexpr InterfaceId IID_ICamera = 50023;
constexpr ClassId CLSID_CameraTemplate = 38002;

enum CameraViewMode : int32_t {
  CVMInside = 3,
  CVMChase = 12,
  CVMFrontChase = 13,
  CVMFlyBy = 14,
  CVMTrace = 16,
  CVMExternTrace = 17,
};

class ICamera : public IBase {
 public:
  virtual bool computeView(float dt, Mat4& out) = 0;
  // False when the template does not allow the mode.
  virtual bool setViewMode(int32_t mode, int32_t ignored, bool useOutsideHudOffset) = 0;
  virtual int32_t getViewMode() = 0;
  virtual bool getUseOutsideHudOffset() = 0;
  virtual void setUseOutsideHudOffset(bool on) = 0;
  virtual bool getUserFlag() = 0;
  virtual void setUserFlag(bool on) = 0;
  virtual int32_t getCameraId() = 0;
  virtual bool restorePreviousViewMode() = 0;
  virtual void setTargetObjectId(int32_t id) = 0;
  virtual int32_t getTargetObjectId() = 0;
  virtual void setExternalMatrix(Mat4 matrix) = 0;
  virtual const Mat4& getExternalMatrix() = 0;
  virtual bool isMouseLookToggled() = 0;
  // Advances the eye matrix of the soldier in the camera's position.
  virtual void updateSoldierView(float dt) = 0;
  // Applies the field of view the camera's position asks for, or restores the saved one.
  virtual void applyZoom(IRenderView* view) = 0;
  // The external view for a while; use or action ends it early.
  virtual void showExternalView(Mat4 matrix, float duration) = 0;
};

class CameraTemplate : public RotationalBundleTemplate {
 public:
  ClassId getClassId() override { return CLSID_CameraTemplate; }
  IObjectTemplate* queryTemplateInterface(uint32_t family) override;
  IObject* createObject() override;
  bool writeScript(io::IBasicStream* out) override;
  // Whether the template allows the mode (0 counts as the inside view).
  bool allows(int32_t mode) const;

  int32_t pcoId = -1;
  bool hasTarget = false;
  int32_t cameraId = 0;
  bool cvmInside = true;
  bool cvmChase = true;
  bool cvmFlyBy = true;
  bool cvmTrace = false;
  bool cvmExternTrace = false;
  bool cvmFrontChase = true;
  bool toggleMouseLook = false;
  Vec3 outsideHudOffset;

 protected:
  ~CameraTemplate() override = default;
};

class CameraObjectImpl : public RotationalBundleImpl, public ICamera {
 public:
  IBase* queryInterface(InterfaceId iid) override;
  void update(float tickTime, uint32_t updateFlags) override;
  void handleInput(const io::InputState* input, float a, float b) override;
  void handleEvent(int32_t event, intptr_t value) override;

  bool computeView(float dt, Mat4& out) override;
  bool setViewMode(int32_t mode, int32_t ignored, bool useOutsideHudOffset) override;
  int32_t getViewMode() override { return m_viewMode; }
  bool getUseOutsideHudOffset() override { return m_useOutsideHudOffset; }
  void setUseOutsideHudOffset(bool on) override { m_useOutsideHudOffset = on; }
  bool getUserFlag() override { return m_userFlag; }
  void setUserFlag(bool on) override { m_userFlag = on; }
  int32_t getCameraId() override;
  bool restorePreviousViewMode() override { return setViewMode(m_previousViewMode, 0, false); }
  void setTargetObjectId(int32_t id) override { m_targetObjectId = id; }
  int32_t getTargetObjectId() override { return m_targetObjectId; }
  void setExternalMatrix(Mat4 matrix) override { m_externalMatrix = matrix; }
  const Mat4& getExternalMatrix() override { return m_externalMatrix; }
  bool isMouseLookToggled() override;
  void updateSoldierView(float dt) override;
  void applyZoom(IRenderView* view) override;
  void showExternalView(Mat4 matrix, float duration) override;

  // The position the camera belongs to: the template's, else that of the
  // nearest player control object, else 0; looked up once.
  int32_t getPcoId();

  // The mouse-look handling of one step of the player's inputs.
  void readCameraInput(const io::PlayerInputState& state);
  bool isLocalPlayerInside() const { return m_localPlayerInside; }

 protected:
  explicit CameraObjectImpl(IObjectTemplate* objectTemplate);
  ~CameraObjectImpl() override = default;

 private:
  const CameraTemplate* cameraTemplate() const;
  void endExternalView();
  // Shows the inside model of a vehicle only while its own local player looks from inside.
  void selectCockpit(float value);
  // The soldier's eye matrix for the inside view; identity without a soldier.
  Mat4 insideEye(float dt);
  bool traceView(Mat4& out);
  void flyByView(const Mat4& rootT, float r, IObject* root, Mat4& out);

  int32_t m_viewMode = CVMInside;
  float m_externalTimer = -1.0f;
  Mat4 m_savedExternalMatrix = Mat4::identity();
  float m_flyByTime = 8.0f;
  Mat4 m_viewOffset;
  bool m_localPlayerInside = false;
  std::deque<std::pair<Vec3, float>> m_traceBuffer;
  bool m_userFlag = false;
  Vec3 m_lookPoint;
  Vec3 m_lastCameraPosition;
  Mat4 m_externalMatrix = Mat4::identity();
  int32_t m_previousViewMode = CVMInside;
  int32_t m_targetObjectId = 0;
  bool m_useOutsideHudOffset = false;
  int32_t m_pcoIdCache = -1;
  float m_savedZoom = 1.0f;
};

// The first object from this one up its parent chain that a player can control.
IPlayerControlObject* nearestControlObject(IObject* object);

using CameraObject = ObjectShell<CameraObjectImpl, CLSID_PlayerObject>;

}  // namespace orka::tes2::world
