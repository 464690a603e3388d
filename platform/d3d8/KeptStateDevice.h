#pragma once
// What both devices keep as the caller gives it and hand back unchanged: the
// count, the present parameters, the scene and loss flags, render and stage
// states, transforms, viewport, material, lights and the current shader
// handles. Each device validates and applies its Set calls itself.
#include <map>

#include "platform/d3d8/AdapterObject.h"

namespace orka::d3d8 {

class KeptStateDevice : public IDirect3DDevice8 {
 public:
  bool isLost() const { return m_lost; }
  void lose() { m_lost = true; }

  uint32_t AddRef() override { return ++m_refs; }
  uint32_t Release() override;
  HRESULT GetDirect3D(IDirect3D8** object) override;
  HRESULT GetDeviceCaps(D3DCAPS8* caps) override;
  HRESULT GetDisplayMode(D3DDISPLAYMODE* mode) override;
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
  HRESULT GetViewport(D3DVIEWPORT8* viewport) override;
  HRESULT GetMaterial(D3DMATERIAL8* material) override;
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, uint32_t* value) override;
  HRESULT GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t* value) override;
  HRESULT GetVertexShader(uint32_t* handle) override;
  HRESULT GetPixelShader(uint32_t* handle) override;
  // A scene begins only outside one and not while lost; it ends only inside one.
  HRESULT BeginScene() override;
  HRESULT EndScene() override;

 protected:
  // The object that made the device (the device holds a count on it).
  virtual AdapterObject& adapter() const = 0;
  // Keeps the parameters, a zero size taken as the desktop's and at least one back buffer.
  void keepParameters(const D3DPRESENT_PARAMETERS& parameters);
  // The states, transforms, lights and shaders every device starts from
  // (and returns to on reset); a device may set more on top.
  void resetKeptState(bool softwareProcessing);
  // Handles of both kinds share one odd sequence, apart from FVF codes.
  uint32_t takeShaderHandle() {
    const uint32_t handle = m_nextShader;
    m_nextShader += 2;
    return handle;
  }

  uint32_t m_refs = 1;
  D3DPRESENT_PARAMETERS m_parameters{};  // with the defaults filled in
  bool m_lost = false;
  bool m_inScene = false;
  uint32_t m_renderStates[c_renderStateCount] = {};
  uint32_t m_stageStates[c_textureStageCount][c_textureStageStateCount] = {};
  std::map<uint32_t, D3DMATRIX> m_transforms;  // absent: identity
  D3DVIEWPORT8 m_viewport{};
  D3DMATERIAL8 m_material{};
  std::map<uint32_t, D3DLIGHT8> m_lights;
  uint32_t m_vertexShader = 0;
  uint32_t m_pixelShader = 0;
  uint32_t m_streamStride[16] = {};

 private:
  uint32_t m_nextShader = 0x10001;
};

}  // namespace orka::d3d8
