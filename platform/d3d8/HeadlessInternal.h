#pragma once
// Classes of the headless backend, shared by its source files only.
#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3d8/AdapterObject.h"
#include "platform/d3d8/HeadlessD3D8.h"
#include "platform/d3d8/KeptStateDevice.h"
#include "platform/d3d8/BufferDesc.h"
#include "platform/d3d8/LevelSurfaces.h"
#include "platform/d3d8/VolumeLevels.h"

namespace orka::d3d8::headless {

std::string hex(uint32_t value);
std::string resourceName(const void* resource);  // "#id" or "null"

// Reference count, live counters and the id used in recorded calls.
class ResourceCore {
 public:
  ResourceCore(std::shared_ptr<HeadlessControl> control, D3DPOOL pool, bool counted, const void* self);
  ~ResourceCore();
  ResourceCore(const ResourceCore&) = delete;
  ResourceCore& operator=(const ResourceCore&) = delete;

  std::shared_ptr<HeadlessControl> control;
  D3DPOOL pool;
  bool counted;  // default-pool accounting applies
  uint32_t id;
  uint32_t refs = 1;
  const void* self;  // the interface pointer recorded calls name
};

uint32_t resourceId(const void* resource);

class Surface final : public IDirect3DSurface8 {
 public:
  // owner: the texture whose level this is (its count serves the surface); null for a stand-alone surface.
  Surface(std::shared_ptr<HeadlessControl> control, IDirect3DUnknown8* owner, uint32_t width, uint32_t height,
          D3DFORMAT format, uint32_t usage, D3DPOOL pool, bool counted);
  uint32_t AddRef() override;
  uint32_t Release() override;
  HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
  HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags) override;
  HRESULT UnlockRect() override;

  void resize(uint32_t width, uint32_t height, D3DFORMAT format);
  uint32_t width() const { return m_width; }
  uint32_t height() const { return m_height; }
  D3DFORMAT format() const { return m_format; }
  int32_t pitch() const { return m_pitch; }
  uint32_t rows() const;
  uint8_t* bits() { return m_data.data(); }
  ResourceCore core;

 private:
  IDirect3DUnknown8* m_owner;
  uint32_t m_width, m_height;
  D3DFORMAT m_format;
  uint32_t m_usage;
  int32_t m_pitch = 0;
  bool m_locked = false;
  std::vector<uint8_t> m_data;
};

// What the three texture classes share: the count, the type and the level of detail.
template <class Interface, D3DRESOURCETYPE Type>
class TextureBase : public Interface {
 public:
  TextureBase(std::shared_ptr<HeadlessControl> control, D3DPOOL pool)
      : core(std::move(control), pool, pool == D3DPOOL_DEFAULT, static_cast<IDirect3DBaseTexture8*>(this)) {}
  uint32_t AddRef() override { return ++core.refs; }
  uint32_t Release() override {
    uint32_t n = --core.refs;
    if (n == 0) delete this;
    return n;
  }
  D3DRESOURCETYPE GetType() override { return Type; }
  void PreLoad() override {}
  uint32_t SetLOD(uint32_t lod) override {
    uint32_t old = m_lod;
    m_lod = std::min(lod, this->GetLevelCount() - 1);
    return old;
  }
  uint32_t GetLOD() override { return m_lod; }
  ResourceCore core;

 private:
  uint32_t m_lod = 0;
};

class Texture final : public TextureBase<IDirect3DTexture8, D3DRTYPE_TEXTURE> {
 public:
  Texture(std::shared_ptr<HeadlessControl> control, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
          D3DFORMAT format, D3DPOOL pool);
  uint32_t GetLevelCount() override { return m_levels.levelCount; }
  HRESULT GetLevelDesc(uint32_t level, D3DSURFACE_DESC* desc) override;
  HRESULT GetSurfaceLevel(uint32_t level, IDirect3DSurface8** surface) override;
  HRESULT LockRect(uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags) override;
  HRESULT UnlockRect(uint32_t level) override;

 private:
  LevelSurfaces<Surface> m_levels;
};

class CubeTexture final : public TextureBase<IDirect3DCubeTexture8, D3DRTYPE_CUBETEXTURE> {
 public:
  CubeTexture(std::shared_ptr<HeadlessControl> control, uint32_t edge, uint32_t levels, uint32_t usage,
              D3DFORMAT format, D3DPOOL pool);
  uint32_t GetLevelCount() override { return m_levels.levelCount; }
  HRESULT GetLevelDesc(uint32_t level, D3DSURFACE_DESC* desc) override;
  HRESULT GetCubeMapSurface(D3DCUBEMAP_FACES face, uint32_t level, IDirect3DSurface8** surface) override;
  HRESULT LockRect(D3DCUBEMAP_FACES face, uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect,
                   uint32_t flags) override;
  HRESULT UnlockRect(D3DCUBEMAP_FACES face, uint32_t level) override;

 private:
  LevelSurfaces<Surface> m_levels;
};

class VolumeTexture final : public TextureBase<IDirect3DVolumeTexture8, D3DRTYPE_VOLUMETEXTURE> {
 public:
  VolumeTexture(std::shared_ptr<HeadlessControl> control, uint32_t width, uint32_t height, uint32_t depth,
                uint32_t levels, uint32_t usage, D3DFORMAT format, D3DPOOL pool);
  uint32_t GetLevelCount() override { return static_cast<uint32_t>(m_levels.size()); }
  HRESULT GetLevelDesc(uint32_t level, D3DVOLUME_DESC* desc) override;
  HRESULT LockBox(uint32_t level, D3DLOCKED_BOX* locked, const D3DBOX* box, uint32_t flags) override;
  HRESULT UnlockBox(uint32_t level) override;

 private:
  std::vector<VolumeLevel> m_levels;
  D3DFORMAT m_format;
  uint32_t m_usage;
};

// One class serves vertex and index buffers: they differ only in their description.
template <class Interface, class Desc>
class Buffer final : public Interface {
 public:
  Buffer(std::shared_ptr<HeadlessControl> control, uint32_t length, uint32_t usage, uint32_t fvfOrFormat,
         D3DPOOL pool)
      : core(std::move(control), pool, pool == D3DPOOL_DEFAULT, static_cast<Interface*>(this)),
        m_data(length),
        m_usage(usage),
        m_fvfOrFormat(fvfOrFormat) {}
  uint32_t AddRef() override { return ++core.refs; }
  uint32_t Release() override {
    uint32_t n = --core.refs;
    if (n == 0) delete this;
    return n;
  }
  D3DRESOURCETYPE GetType() override { return c_bufferType<Desc>; }
  void PreLoad() override {}
  HRESULT Lock(uint32_t offset, uint32_t size, uint8_t** data, uint32_t flags) override;
  HRESULT Unlock() override;
  HRESULT GetDesc(Desc* desc) override;
  uint32_t size() const { return static_cast<uint32_t>(m_data.size()); }
  const uint8_t* bytes() const { return m_data.data(); }
  ResourceCore core;

 private:
  std::vector<uint8_t> m_data;
  uint32_t m_usage;
  uint32_t m_fvfOrFormat;
  uint32_t m_lockCount = 0;  // buffers, unlike surfaces, may be locked again while locked
};
using VertexBuffer = Buffer<IDirect3DVertexBuffer8, D3DVERTEXBUFFER_DESC>;
using IndexBuffer = Buffer<IDirect3DIndexBuffer8, D3DINDEXBUFFER_DESC>;

class Object;

class Device final : public KeptStateDevice {
 public:
  Device(Object* object, std::shared_ptr<HeadlessControl> control, HWND window, uint32_t flags,
         const D3DPRESENT_PARAMETERS& parameters);
  ~Device() override;
  HWND window() const { return m_window; }

  HRESULT TestCooperativeLevel() override;
  uint32_t GetAvailableTextureMem() override;
  HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override;
  HRESULT Present(const RECT* source, const RECT* destination, HWND window, const void* dirty) override;
  HRESULT GetBackBuffer(uint32_t index, D3DBACKBUFFER_TYPE type, IDirect3DSurface8** surface) override;
  HRESULT CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, D3DFORMAT format,
                        D3DPOOL pool, IDirect3DTexture8** texture) override;
  HRESULT CreateVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels, uint32_t usage,
                              D3DFORMAT format, D3DPOOL pool, IDirect3DVolumeTexture8** texture) override;
  HRESULT CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                            IDirect3DCubeTexture8** texture) override;
  HRESULT CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, D3DPOOL pool,
                             IDirect3DVertexBuffer8** buffer) override;
  HRESULT CreateIndexBuffer(uint32_t length, uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                            IDirect3DIndexBuffer8** buffer) override;
  HRESULT CreateRenderTarget(uint32_t width, uint32_t height, D3DFORMAT format, D3DMULTISAMPLE_TYPE ms,
                             int32_t lockable, IDirect3DSurface8** surface) override;
  HRESULT CreateDepthStencilSurface(uint32_t width, uint32_t height, D3DFORMAT format, D3DMULTISAMPLE_TYPE ms,
                                    IDirect3DSurface8** surface) override;
  HRESULT CreateImageSurface(uint32_t width, uint32_t height, D3DFORMAT format,
                             IDirect3DSurface8** surface) override;
  HRESULT CopyRects(IDirect3DSurface8* source, const RECT* rects, uint32_t count, IDirect3DSurface8* destination,
                    const POINT* points) override;
  HRESULT UpdateTexture(IDirect3DBaseTexture8* source, IDirect3DBaseTexture8* destination) override;
  HRESULT SetRenderTarget(IDirect3DSurface8* colour, IDirect3DSurface8* depth) override;
  HRESULT GetRenderTarget(IDirect3DSurface8** colour) override;
  HRESULT GetDepthStencilSurface(IDirect3DSurface8** depth) override;
  HRESULT BeginScene() override;
  HRESULT EndScene() override;
  HRESULT Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, uint32_t colour, float z,
                uint32_t stencil) override;
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
  HRESULT SetViewport(const D3DVIEWPORT8* viewport) override;
  HRESULT SetMaterial(const D3DMATERIAL8* material) override;
  HRESULT SetLight(uint32_t index, const D3DLIGHT8* light) override;
  HRESULT LightEnable(uint32_t index, int32_t enable) override;
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) override;
  HRESULT SetTexture(uint32_t stage, IDirect3DBaseTexture8* texture) override;
  HRESULT SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t value) override;
  HRESULT ValidateDevice(uint32_t* passes) override;
  HRESULT SetPaletteEntries(uint32_t palette, const PALETTEENTRY* entries) override;
  HRESULT GetPaletteEntries(uint32_t palette, PALETTEENTRY* entries) override;
  HRESULT SetCurrentTexturePalette(uint32_t palette) override;
  HRESULT GetCurrentTexturePalette(uint32_t* palette) override;
  HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, uint32_t startVertex, uint32_t primitiveCount) override;
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, uint32_t minIndex, uint32_t vertexCount,
                               uint32_t startIndex, uint32_t primitiveCount) override;
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t primitiveCount, const void* vertices,
                          uint32_t stride) override;
  HRESULT CreateVertexShader(const uint32_t* declaration, const uint32_t* function, uint32_t* handle,
                             uint32_t usage) override;
  HRESULT SetVertexShader(uint32_t handle) override;
  HRESULT DeleteVertexShader(uint32_t handle) override;
  HRESULT SetVertexShaderConstant(uint32_t reg, const void* data, uint32_t count) override;
  HRESULT SetStreamSource(uint32_t stream, IDirect3DVertexBuffer8* buffer, uint32_t stride) override;
  HRESULT SetIndices(IDirect3DIndexBuffer8* buffer, uint32_t baseVertexIndex) override;
  HRESULT CreatePixelShader(const uint32_t* function, uint32_t* handle) override;
  HRESULT SetPixelShader(uint32_t handle) override;
  HRESULT DeletePixelShader(uint32_t handle) override;
  HRESULT SetPixelShaderConstant(uint32_t reg, const void* data, uint32_t count) override;

 private:
  AdapterObject& adapter() const override;
  bool fault(const char* method, HRESULT& result);
  void note(std::string line);
  void applyParameters(const D3DPRESENT_PARAMETERS& parameters);
  void setDefaults();

  Object* m_object;
  std::shared_ptr<HeadlessControl> m_control;
  HWND m_window;
  uint32_t m_flags;
  std::unique_ptr<Surface> m_backBuffer;
  std::unique_ptr<Surface> m_autoDepth;
  IDirect3DSurface8* m_renderTarget = nullptr;  // not counted: the device only records it
  IDirect3DSurface8* m_depthTarget = nullptr;
  std::map<uint32_t, std::array<PALETTEENTRY, 256>> m_palettes;
  uint32_t m_currentPalette = 0;
  std::map<uint32_t, bool> m_vertexShaders;  // handle -> has function tokens
  std::map<uint32_t, bool> m_pixelShaders;
  IDirect3DVertexBuffer8* m_streams[16] = {};
  IDirect3DIndexBuffer8* m_indices = nullptr;
};

class Object final : public AdapterObject {
 public:
  explicit Object(std::shared_ptr<HeadlessControl> control) : m_control(std::move(control)) {}
  HRESULT GetAdapterIdentifier(uint32_t adapter, uint32_t flags, D3DADAPTER_IDENTIFIER8* identifier) override;
  HRESULT CheckDeviceType(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT displayFormat, D3DFORMAT backBufferFormat,
                          int32_t windowed) override;
  HRESULT CheckDeviceFormat(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, uint32_t usage,
                            D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) override;
  HRESULT CreateDevice(uint32_t adapter, D3DDEVTYPE type, HWND focusWindow, uint32_t behaviourFlags,
                       D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice8** device) override;

  // The adapter as the control holds it now: tests may change it between calls.
  const std::vector<D3DDISPLAYMODE>& modes() const override { return m_control->adapter.modes; }
  const D3DDISPLAYMODE& desktop() const override { return m_control->adapter.desktop; }
  const D3DCAPS8& caps() const override { return m_control->adapter.caps; }
  bool acceptsDepth(D3DFORMAT format) const override;

 private:
  std::shared_ptr<HeadlessControl> m_control;
};

}  // namespace orka::d3d8::headless
