#pragma once
// The device-shaped interface the renderer is written against: the object
// that lists adapters and creates devices, the device, and its resources
// (vertex and index buffers, surfaces, 2D, cube and volume textures). Every
// object is reference counted (AddRef/Release; created objects carry one
// reference). Calls answer result codes of D3D8Types.h. Backends: a headless
// device (memory-backed, recording) and an OpenGL device (GLD3D8.h). Main thread only.
#include "platform/d3d8/D3D8Types.h"

namespace orka::d3d8 {

class IDirect3DDevice8;

class IDirect3DUnknown8 {
 public:
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;

 protected:
  virtual ~IDirect3DUnknown8() = default;
};

class IDirect3DResource8 : public IDirect3DUnknown8 {
 public:
  virtual D3DRESOURCETYPE GetType() = 0;
  virtual void PreLoad() = 0;
};

class IDirect3DSurface8 : public IDirect3DUnknown8 {
 public:
  virtual HRESULT GetDesc(D3DSURFACE_DESC* desc) = 0;
  // rect null: the whole surface.
  virtual HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags) = 0;
  virtual HRESULT UnlockRect() = 0;
};

class IDirect3DBaseTexture8 : public IDirect3DResource8 {
 public:
  virtual uint32_t GetLevelCount() = 0;
  virtual uint32_t SetLOD(uint32_t lod) = 0;  // answers the previous one
  virtual uint32_t GetLOD() = 0;
};

class IDirect3DTexture8 : public IDirect3DBaseTexture8 {
 public:
  virtual HRESULT GetLevelDesc(uint32_t level, D3DSURFACE_DESC* desc) = 0;
  virtual HRESULT GetSurfaceLevel(uint32_t level, IDirect3DSurface8** surface) = 0;
  virtual HRESULT LockRect(uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags) = 0;
  virtual HRESULT UnlockRect(uint32_t level) = 0;
};

class IDirect3DCubeTexture8 : public IDirect3DBaseTexture8 {
 public:
  virtual HRESULT GetLevelDesc(uint32_t level, D3DSURFACE_DESC* desc) = 0;
  virtual HRESULT GetCubeMapSurface(D3DCUBEMAP_FACES face, uint32_t level, IDirect3DSurface8** surface) = 0;
  virtual HRESULT LockRect(D3DCUBEMAP_FACES face, uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect,
                           uint32_t flags) = 0;
  virtual HRESULT UnlockRect(D3DCUBEMAP_FACES face, uint32_t level) = 0;
};

class IDirect3DVolumeTexture8 : public IDirect3DBaseTexture8 {
 public:
  virtual HRESULT GetLevelDesc(uint32_t level, D3DVOLUME_DESC* desc) = 0;
  // box null: the whole level.
  virtual HRESULT LockBox(uint32_t level, D3DLOCKED_BOX* locked, const D3DBOX* box, uint32_t flags) = 0;
  virtual HRESULT UnlockBox(uint32_t level) = 0;
};

class IDirect3DVertexBuffer8 : public IDirect3DResource8 {
 public:
  // size 0 with offset 0: the whole buffer. A range outside the buffer fails.
  virtual HRESULT Lock(uint32_t offset, uint32_t size, uint8_t** data, uint32_t flags) = 0;
  virtual HRESULT Unlock() = 0;
  virtual HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) = 0;
};

class IDirect3DIndexBuffer8 : public IDirect3DResource8 {
 public:
  virtual HRESULT Lock(uint32_t offset, uint32_t size, uint8_t** data, uint32_t flags) = 0;
  virtual HRESULT Unlock() = 0;
  virtual HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) = 0;
};

class IDirect3D8 : public IDirect3DUnknown8 {
 public:
  virtual uint32_t GetAdapterCount() = 0;
  virtual HRESULT GetAdapterIdentifier(uint32_t adapter, uint32_t flags, D3DADAPTER_IDENTIFIER8* identifier) = 0;
  virtual uint32_t GetAdapterModeCount(uint32_t adapter) = 0;
  virtual HRESULT EnumAdapterModes(uint32_t adapter, uint32_t mode, D3DDISPLAYMODE* out) = 0;
  // The desktop's current mode.
  virtual HRESULT GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE* out) = 0;
  virtual HRESULT CheckDeviceType(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT displayFormat,
                                  D3DFORMAT backBufferFormat, int32_t windowed) = 0;
  virtual HRESULT CheckDeviceFormat(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, uint32_t usage,
                                    D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) = 0;
  virtual HRESULT CheckDepthStencilMatch(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                         D3DFORMAT renderTargetFormat, D3DFORMAT depthFormat) = 0;
  virtual HRESULT GetDeviceCaps(uint32_t adapter, D3DDEVTYPE type, D3DCAPS8* caps) = 0;
  virtual HRESULT CreateDevice(uint32_t adapter, D3DDEVTYPE type, HWND focusWindow, uint32_t behaviourFlags,
                               D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice8** device) = 0;
};

class IDirect3DDevice8 : public IDirect3DUnknown8 {
 public:
  virtual HRESULT TestCooperativeLevel() = 0;
  virtual uint32_t GetAvailableTextureMem() = 0;
  virtual HRESULT GetDirect3D(IDirect3D8** object) = 0;
  virtual HRESULT GetDeviceCaps(D3DCAPS8* caps) = 0;
  virtual HRESULT GetDisplayMode(D3DDISPLAYMODE* mode) = 0;
  virtual HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) = 0;
  virtual HRESULT Present(const RECT* source, const RECT* destination, HWND window, const void* dirty) = 0;
  virtual HRESULT GetBackBuffer(uint32_t index, D3DBACKBUFFER_TYPE type, IDirect3DSurface8** surface) = 0;

  virtual HRESULT CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, D3DFORMAT format,
                                D3DPOOL pool, IDirect3DTexture8** texture) = 0;
  virtual HRESULT CreateVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels,
                                      uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                                      IDirect3DVolumeTexture8** texture) = 0;
  virtual HRESULT CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                                    IDirect3DCubeTexture8** texture) = 0;
  virtual HRESULT CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, D3DPOOL pool,
                                     IDirect3DVertexBuffer8** buffer) = 0;
  virtual HRESULT CreateIndexBuffer(uint32_t length, uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                                    IDirect3DIndexBuffer8** buffer) = 0;
  virtual HRESULT CreateRenderTarget(uint32_t width, uint32_t height, D3DFORMAT format, D3DMULTISAMPLE_TYPE ms,
                                     int32_t lockable, IDirect3DSurface8** surface) = 0;
  virtual HRESULT CreateDepthStencilSurface(uint32_t width, uint32_t height, D3DFORMAT format,
                                            D3DMULTISAMPLE_TYPE ms, IDirect3DSurface8** surface) = 0;
  virtual HRESULT CreateImageSurface(uint32_t width, uint32_t height, D3DFORMAT format,
                                     IDirect3DSurface8** surface) = 0;
  // Copies whole surfaces when rects is null; formats must match.
  virtual HRESULT CopyRects(IDirect3DSurface8* source, const RECT* rects, uint32_t count,
                            IDirect3DSurface8* destination, const POINT* points) = 0;
  virtual HRESULT UpdateTexture(IDirect3DBaseTexture8* source, IDirect3DBaseTexture8* destination) = 0;

  virtual HRESULT SetRenderTarget(IDirect3DSurface8* colour, IDirect3DSurface8* depth) = 0;
  virtual HRESULT GetRenderTarget(IDirect3DSurface8** colour) = 0;
  virtual HRESULT GetDepthStencilSurface(IDirect3DSurface8** depth) = 0;

  virtual HRESULT BeginScene() = 0;
  virtual HRESULT EndScene() = 0;
  virtual HRESULT Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, uint32_t colour, float z,
                        uint32_t stencil) = 0;
  virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) = 0;
  virtual HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) = 0;
  virtual HRESULT SetViewport(const D3DVIEWPORT8* viewport) = 0;
  virtual HRESULT GetViewport(D3DVIEWPORT8* viewport) = 0;
  virtual HRESULT SetMaterial(const D3DMATERIAL8* material) = 0;
  virtual HRESULT GetMaterial(D3DMATERIAL8* material) = 0;
  virtual HRESULT SetLight(uint32_t index, const D3DLIGHT8* light) = 0;
  virtual HRESULT LightEnable(uint32_t index, int32_t enable) = 0;
  virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) = 0;
  virtual HRESULT GetRenderState(D3DRENDERSTATETYPE state, uint32_t* value) = 0;
  virtual HRESULT SetTexture(uint32_t stage, IDirect3DBaseTexture8* texture) = 0;
  virtual HRESULT SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t value) = 0;
  virtual HRESULT GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t* value) = 0;
  virtual HRESULT ValidateDevice(uint32_t* passes) = 0;
  // Palettes hold 256 entries; getting a palette never set fails.
  virtual HRESULT SetPaletteEntries(uint32_t palette, const PALETTEENTRY* entries) = 0;
  virtual HRESULT GetPaletteEntries(uint32_t palette, PALETTEENTRY* entries) = 0;
  virtual HRESULT SetCurrentTexturePalette(uint32_t palette) = 0;
  virtual HRESULT GetCurrentTexturePalette(uint32_t* palette) = 0;

  virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, uint32_t startVertex, uint32_t primitiveCount) = 0;
  virtual HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, uint32_t minIndex, uint32_t vertexCount,
                                       uint32_t startIndex, uint32_t primitiveCount) = 0;
  virtual HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t primitiveCount, const void* vertices,
                                  uint32_t stride) = 0;

  // Shader handles have bit 0 set, so they never equal a flexible vertex format.
  virtual HRESULT CreateVertexShader(const uint32_t* declaration, const uint32_t* function, uint32_t* handle,
                                     uint32_t usage) = 0;
  // A flexible vertex format code or a shader handle.
  virtual HRESULT SetVertexShader(uint32_t handle) = 0;
  virtual HRESULT GetVertexShader(uint32_t* handle) = 0;
  virtual HRESULT DeleteVertexShader(uint32_t handle) = 0;
  // Registers past the caps' MaxVertexShaderConst are refused.
  virtual HRESULT SetVertexShaderConstant(uint32_t reg, const void* data, uint32_t count) = 0;
  virtual HRESULT SetStreamSource(uint32_t stream, IDirect3DVertexBuffer8* buffer, uint32_t stride) = 0;
  virtual HRESULT SetIndices(IDirect3DIndexBuffer8* buffer, uint32_t baseVertexIndex) = 0;
  virtual HRESULT CreatePixelShader(const uint32_t* function, uint32_t* handle) = 0;
  virtual HRESULT SetPixelShader(uint32_t handle) = 0;
  virtual HRESULT GetPixelShader(uint32_t* handle) = 0;
  virtual HRESULT DeletePixelShader(uint32_t handle) = 0;
  virtual HRESULT SetPixelShaderConstant(uint32_t reg, const void* data, uint32_t count) = 0;
};

// One display setting of the operating system's list (the primary display).
struct SystemDisplaySetting {
  uint32_t width = 0, height = 0, bitsPerPixel = 0, frequency = 0;
  uint32_t flags = 0;  // display flags (interlaced, ...)
};

// The installed backend: makes device objects and answers the system's display settings.
class IDirect3DBackend {
 public:
  virtual ~IDirect3DBackend() = default;
  // Null when the backend cannot serve the asked SDK version.
  virtual IDirect3D8* create(uint32_t sdkVersion) = 0;
  virtual bool enumDisplaySettings(uint32_t index, SystemDisplaySetting& setting) = 0;
};

// Replaces the process's backend (null: none; Direct3DCreate8 then installs the default one).
void setDirect3DBackend(IDirect3DBackend* backend);
IDirect3DBackend* getDirect3DBackend();

// A device object of the installed backend (installing the default one when
// none is: OpenGL with a display, headless without), or null.
IDirect3D8* Direct3DCreate8(uint32_t sdkVersion);
// The system's display settings from index 0 on; false past the last.
bool enumSystemDisplaySettings(uint32_t index, SystemDisplaySetting& setting);

}  // namespace orka::d3d8
