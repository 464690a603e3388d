#pragma once
// What the standard mesh classes show each other and the code around them:
// interface ids, render contexts, the sub-shader builder's frame calls, the
// renderer's lists, and the process-wide switches the loaders, geometries and
// sub-shaders read. Main thread only.
#include <cstdint>

#include "engine/core/IBase.h"
#include "engine/core/Vec.h"
#include "engine/rend/IShaderManager.h"

namespace orka::tes2 {
class IRenderView;
class ITexture;
}  // namespace orka::tes2

namespace orka::tes2::geom {

constexpr InterfaceId IID_IStandardMeshTemplate = 0x43b6c2fe;
constexpr InterfaceId IID_IStandardMeshGeometry = 0x282b76ff;
constexpr InterfaceId IID_IGeometryDraw = 0xadcbf4fc;
constexpr InterfaceId IID_CIGeometry = 0x492fe0fe;
constexpr InterfaceId IID_IOwnFieldOfView = 0xf0e2bbfa;
constexpr InterfaceId IID_IStandardMeshSubShaderBuilder = 0x00bb4075;
constexpr InterfaceId IID_IDeviceResetListener = 0x3c7b54ff;
constexpr ClassId CLSID_StandardMeshTemplate = 0x838f54fd;
constexpr ClassId CLSID_StandardMeshSubShaderBuilder = 0x02e240c3;

// A geometry drawn with a field of view of its own (a first-person weapon):
// -1 gives the view's field of view back. Soldiers and emitters hand their
// first-person value to every child geometry that answers it.
class IOwnFieldOfView : public IBase {
 public:
  virtual void setFieldOfView(float fov) = 0;
  virtual float getFieldOfView() = 0;
};

// Render context types a geometry's render may be handed.
constexpr uint32_t c_shadowContext = 0xebbb18fb;
constexpr uint32_t c_visibilityContext = 0xdf868dfb;
constexpr uint32_t c_billboardContext = 0xebbb18fa;

class IRenderContext : public IBase {
 public:
  virtual uint32_t getContextType() = 0;
};

// A drawer that draws every texture range of a tree its own way (the tree
// renderer's billboard capture): the range is drawn once per pass, between
// the pass's begin and end, which set the drawer's states over the tree's.
constexpr InterfaceId IID_IRangePassOverride = c_billboardContext;

class IRangePassOverride : public IBase {
 public:
  virtual uint32_t getRangePassCount(ITexture* rangeTexture) = 0;
  virtual void beginRangePass(uint32_t pass) = 0;
  virtual void endRangePass(uint32_t pass) = 0;
};

// The object drawer's draw parameter seen as a render context: null for none
// or for a parameter that is not one.
inline IRenderContext* renderContextOf(IBase* parameter) { return dynamic_cast<IRenderContext*>(parameter); }

// Set by console commands.
extern int32_t g_simplifyMeshes;     // non-zero: static lods merge into one draw
extern bool g_forceSwSkinning;       // no skinning shader
extern int32_t g_drawCollisionLods;  // -1: off; else the collision lod drawn instead of meshes

// Passed from the geometry draw and the renderer lists to the sub-shaders.
extern bool g_objectBlend;          // the object's alpha is below 255
extern bool g_objectOpaque;         // depth writes allowed; true between lists
extern bool g_brightnessBelow255;   // no environment map
extern bool g_environmentMapsOff;   // the display's option
extern int32_t g_drawPhase;         // 0 opaque, 1 translucent, 2 everything

class IStandardMeshSubShaderBuilder : public ISubShaderBuilder {
 public:
  virtual void beginFrame(IRenderView* view, bool skipStates) = 0;
  virtual void endFrame() = 0;
  virtual void setLightmap(ITexture* texture) = 0;  // not counted
  virtual void setTransparentBlend(bool on) = 0;
  virtual void setLightmapEnable(bool on) = 0;
  virtual bool getLightmapEnable() = 0;
};

// What the renderer's lists hold: a standard or animated mesh geometry.
class IStandardMeshDrawable : public IBase {
 public:
  // -1 when the object is too far to draw.
  virtual int draw(IRenderView* view, IRenderContext* context) = 0;
  virtual uint8_t getAlpha() = 0;
  virtual bool hasOwnFieldOfView() = 0;
  virtual int32_t getTransparencyClass() = 0;
  virtual void loadObjectLightmap() = 0;
  virtual void unloadObjectLightmap() = 0;
};

class IStandardMeshRenderer : public IBase {
 public:
  virtual void fetchSubShaderBuilder() = 0;
  virtual IStandardMeshSubShaderBuilder* getSubShaderBuilder() = 0;  // not counted
  virtual void drawOwnFieldOfView(bool flag) = 0;
  virtual void drawOpaque(bool flag) = 0;
  virtual void drawTranslucent(bool flag) = 0;
  virtual void drawAllStatesOff() = 0;
  virtual void addGeometry(IStandardMeshDrawable* geometry) = 0;
  virtual void removeGeometry(IStandardMeshDrawable* geometry) = 0;
  virtual void queueGeometry(IStandardMeshDrawable* geometry, IRenderView* view, IRenderContext* context) = 0;
  virtual void queueAnimatedGeometry(IStandardMeshDrawable* geometry, IRenderView* view,
                                     IRenderContext* context) = 0;
  virtual void beginImmediate(IRenderView* view, bool skipStates) = 0;
  virtual void flushImmediate() = 0;
  virtual void setEnable(bool on) = 0;
  virtual bool getEnable() = 0;
  virtual void setLightDirection(const Vec3& v) = 0;
  virtual const Vec3& getLightDirection() = 0;
  virtual void setLightColor(const Vec3& v) = 0;
  virtual const Vec3& getLightColor() = 0;
  virtual void setAmbientColor(const Vec3& v) = 0;
  virtual const Vec3& getAmbientColor() = 0;
  virtual void reloadLightmaps() = 0;
  virtual void loadLightmaps() = 0;
  virtual void unloadLightmaps() = 0;
  virtual void loadLightmapPalette() = 0;
  // Bound around the animated lists; null while animated meshes skin in software.
  virtual IBase* getSkinningShader() = 0;
};

class IDeviceResetListener : public IBase {
 public:
  virtual void deviceReset() = 0;
};

// The "StandardMeshRenderer" singleton seen through its interface, or null.
IStandardMeshRenderer* standardMeshRenderer();

}  // namespace orka::tes2::geom
