#pragma once
// The "StandardMeshRenderer" singleton: geometries queue themselves in its
// lists when rendered, and the display drains the lists in its draw phases,
// each inside one state block of the sub-shader builder. It owns the two-bone
// skinning shader of animated meshes, the light vectors skinning reads, and
// the object lightmaps with their palette.
#include <vector>

#include "engine/core/RefCounted.h"
#include "engine/geom/StandardMeshInterfaces.h"

namespace orka::tes2 {
class IShaderProgram;
}

namespace orka::tes2::geom {

constexpr ClassId CLSID_StandardMeshRendererStandard = 0x044c881c;

class StandardMeshRenderer final : public RefCounted<IStandardMeshRenderer, IDeviceResetListener> {
 public:
  StandardMeshRenderer() = default;
  IBase* queryInterface(InterfaceId iid) override;

  void fetchSubShaderBuilder() override;
  IStandardMeshSubShaderBuilder* getSubShaderBuilder() override { return m_builder; }
  void drawOwnFieldOfView(bool flag) override;
  void drawOpaque(bool flag) override;
  void drawTranslucent(bool flag) override;
  void drawAllStatesOff() override;
  void addGeometry(IStandardMeshDrawable* geometry) override;
  void removeGeometry(IStandardMeshDrawable* geometry) override;
  void queueGeometry(IStandardMeshDrawable* geometry, IRenderView* view, IRenderContext* context) override;
  void queueAnimatedGeometry(IStandardMeshDrawable* geometry, IRenderView* view, IRenderContext* context) override;
  void beginImmediate(IRenderView* view, bool skipStates) override;
  void flushImmediate() override;
  void setEnable(bool on) override { m_enable = on; }
  bool getEnable() override { return m_enable; }
  void setLightDirection(const Vec3& v) override { m_lightDirection = v; }
  const Vec3& getLightDirection() override { return m_lightDirection; }
  void setLightColor(const Vec3& v) override { m_lightColour = v; }
  const Vec3& getLightColor() override { return m_lightColour; }
  void setAmbientColor(const Vec3& v) override { m_ambientColour = v; }
  const Vec3& getAmbientColor() override { return m_ambientColour; }
  void reloadLightmaps() override;
  void loadLightmaps() override;
  void unloadLightmaps() override;
  void loadLightmapPalette() override;
  IBase* getSkinningShader() override;

  void deviceReset() override;

  bool lightmapsLoaded() const { return m_lightmapsLoaded; }
  bool paletteLoaded() const { return m_paletteLoaded; }
  size_t opaqueCount() const { return m_opaque.size(); }
  size_t translucentCount() const { return m_translucent.size(); }
  size_t ownFieldOfViewCount() const { return m_ownFieldOfView.size(); }
  size_t registeredCount() const { return m_registered.size(); }

 private:
  ~StandardMeshRenderer() override;
  using List = std::vector<IStandardMeshDrawable*>;
  void drawList(List& list);
  void drawListBody(List& list);
  void drawAnimated(List& list);
  void setUpSkinning();

  List m_registered, m_opaque, m_translucent, m_ownFieldOfView, m_animated, m_animatedOwnFieldOfView;
  IRenderView* m_view = nullptr;
  IRenderContext* m_context = nullptr;
  bool m_enable = true;
  Vec3 m_lightDirection, m_lightColour, m_ambientColour;
  IStandardMeshSubShaderBuilder* m_builder = nullptr;  // counted
  IShaderProgram* m_skinningShader = nullptr;          // counted
  // Why animated meshes skin without the shader is logged once, not each draw.
  bool m_softwareSkinningLogged = false;
  bool m_skinningFailureReported = false;
  bool m_lightmapsLoaded = false;
  bool m_paletteLoaded = false;
};

}  // namespace orka::tes2::geom
