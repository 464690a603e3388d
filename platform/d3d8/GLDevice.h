#pragma once
// The OpenGL device: state kept as the device's numbers, applied to GL as it
// changes; fixed-function draws use generated programs cached by their key.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/d3d8/AdapterObject.h"
#include "platform/d3d8/GLInternal.h"
#include "platform/d3d8/GLShaderGen.h"
#include "platform/d3d8/KeptStateDevice.h"

namespace orka::d3d8::gl {

class Object;

// One vertex element of a declaration or a flexible vertex format.
struct VertexElement {
  uint32_t stream = 0;
  uint32_t location = 0;  // declaration register
  uint32_t type = 0;      // declaration data type (FLOAT1..SHORT4)
  uint32_t offset = 0;
};

struct VertexShaderObject {
  std::vector<VertexElement> elements;
  std::vector<std::pair<uint32_t, std::array<float, 4>>> constants;  // from the declaration
  std::string body;  // translated program, empty for fixed function with a declaration
  bool hasProgram = false;
};

struct PixelShaderObject {
  std::string body;
  uint32_t version = 0;
};

// Uniforms change in groups; a program uploads a group when the device's
// serial of that group moved since it last did.
enum UniformGroup { UTransforms, ULights, UMisc, UFactor, UViewport, UConstants, UGroupCount };

// Uniforms a generated program may have; their locations are looked up once.
enum UniformName {
  UWorld, UView, UProj, UTexMat, UPixel, UViewportRect, ULightCount, ULightType, ULightDiffuse, ULightSpecular,
  ULightAmbient, ULightPos, ULightDir, ULightAtt, UMatDiffuse, UMatAmbient, UMatSpecular, UMatEmissive, UMatPower,
  UAmbient, UFog, UFogColor, UPoint, UPointScale, UTFactor, UAlphaRef, USamplers, UVertexConstants = USamplers + 8,
  UPixelConstants, UNameCount
};

struct Program {
  GLuint id = 0;
  uint64_t seen[UGroupCount] = {};
  GLint loc[UNameCount] = {};
  void findLocations();
};

class Device final : public KeptStateDevice {
 public:
  Device(Object* object, std::shared_ptr<Context> context, uint32_t flags, const D3DPRESENT_PARAMETERS& parameters);
  ~Device() override;
  // Resources going away leave no binding behind.
  void forget(const void* resource);
  void markTargetDrawn();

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
  HRESULT CreateImageSurface(uint32_t width, uint32_t height, D3DFORMAT format, IDirect3DSurface8** surface) override;
  HRESULT CopyRects(IDirect3DSurface8* source, const RECT* rects, uint32_t count, IDirect3DSurface8* destination,
                    const POINT* points) override;
  HRESULT UpdateTexture(IDirect3DBaseTexture8* source, IDirect3DBaseTexture8* destination) override;
  HRESULT SetRenderTarget(IDirect3DSurface8* colour, IDirect3DSurface8* depth) override;
  HRESULT GetRenderTarget(IDirect3DSurface8** colour) override;
  HRESULT GetDepthStencilSurface(IDirect3DSurface8** depth) override;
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
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, uint32_t minIndex, uint32_t vertexCount, uint32_t startIndex,
                               uint32_t primitiveCount) override;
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
  // GLDevice.cpp
  void applyParameters(const D3DPRESENT_PARAMETERS& parameters);
  void setDefaults();
  void bindTargets();
  Surface* colourTarget() const { return m_renderTarget; }

  // GLDraw.cpp
  void createPipelineObjects();
  void destroyPipelineObjects();
  void applyRenderState(uint32_t state);
  void applySamplerState(uint32_t stage, uint32_t type);
  void applyViewport();
  HRESULT draw(D3DPRIMITIVETYPE type, uint32_t primitiveCount, bool indexed, uint32_t startVertex,
               uint32_t startIndex, const void* userVertices, uint32_t userStride, uint32_t vertexRange);
  bool setupVertexInput(uint32_t startVertex, const void* userVertices, uint32_t userStride, uint32_t vertexCount);
  Program* currentProgram();
  void uploadUniforms(Program& program);
  FixedKey buildKey() const;
  void noteUniformChange(UniformGroup group) { ++m_uniformSerial[group]; }
  void noteAllUniformsChanged() {
    for (auto& serial : m_uniformSerial) ++serial;
  }

  Object* m_object;
  std::shared_ptr<Context> m_context;
  uint32_t m_flags;
  std::unique_ptr<Surface> m_backBuffer;
  std::unique_ptr<Surface> m_autoDepth;
  Surface* m_renderTarget = nullptr;  // not counted, as on the headless device
  Surface* m_depthTarget = nullptr;
  GLuint m_fbo = 0;
  bool m_targetsDirty = true;

  std::vector<uint32_t> m_enabledLights;
  IDirect3DBaseTexture8* m_textures[c_textureStageCount] = {};

  // Vertex and pixel shaders by handle.
  std::map<uint32_t, VertexShaderObject> m_vertexShaders;
  std::map<uint32_t, PixelShaderObject> m_pixelShaders;
  std::vector<float> m_vsConstants;
  float m_psConstants[8][4] = {};

  VertexBuffer* m_streams[16] = {};
  IndexBuffer* m_indices = nullptr;
  uint32_t m_baseVertexIndex = 0;

  GLuint m_vao = 0;
  GLuint m_upBuffer = 0;
  GLuint m_samplers[c_textureStageCount] = {};
  std::unordered_map<std::string, std::unique_ptr<Program>> m_programs;
  Program* m_program = nullptr;
  bool m_keyDirty = true;
  uint64_t m_uniformSerial[UGroupCount] = {1, 1, 1, 1, 1, 1};
  uint32_t m_elementsFvf = 0xFFFFFFFFu;  // the format m_fvfElements was made for
  std::vector<VertexElement> m_fvfElements;
  std::vector<uintptr_t> m_inputKey;  // what the vertex array was last set up from
};

bool acceptsDepthFormat(D3DFORMAT format);

class Object final : public AdapterObject {
 public:
  explicit Object(std::shared_ptr<GLControl> control);
  HRESULT GetAdapterIdentifier(uint32_t adapter, uint32_t flags, D3DADAPTER_IDENTIFIER8* identifier) override;
  HRESULT CheckDeviceType(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT displayFormat, D3DFORMAT backBufferFormat,
                          int32_t windowed) override;
  HRESULT CheckDeviceFormat(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, uint32_t usage,
                            D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) override;
  HRESULT CreateDevice(uint32_t adapter, D3DDEVTYPE type, HWND focusWindow, uint32_t behaviourFlags,
                       D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice8** device) override;

  const std::vector<D3DDISPLAYMODE>& modes() const override { return m_modes; }
  const D3DDISPLAYMODE& desktop() const override { return m_desktop; }
  const D3DCAPS8& caps() const override { return m_caps; }
  bool acceptsDepth(D3DFORMAT format) const override { return acceptsDepthFormat(format); }
  // Back buffers are drawn into as GL textures.
  bool acceptsBackBuffer(D3DFORMAT format) const override { return glFormatOf(format).renderable; }
  // Whether textures of the format can be made (compressed ones need the driver's S3TC).
  bool textureFormat(D3DFORMAT format) const;
  std::shared_ptr<GLControl> control() const { return m_control; }

 private:
  std::shared_ptr<GLControl> m_control;
  std::vector<D3DDISPLAYMODE> m_modes;
  D3DDISPLAYMODE m_desktop{};
  D3DCAPS8 m_caps{};
  bool m_s3tc = false;
};

// Device caps from GL limits; the context must be current.
D3DCAPS8 capsFromGL();
// Parses a vertex declaration; false for a malformed one.
bool parseDeclaration(const uint32_t* tokens, VertexShaderObject& out);
// Translates validated program tokens into a GLSL body; false (with a reason) for tokens it cannot translate.
bool translateVertexProgram(const uint32_t* tokens, std::string& body, std::string& error);
bool translatePixelProgram(const uint32_t* tokens, std::string& body, uint32_t& version, std::string& error);
// Whole GLSL shaders around translated bodies.
std::string programVertexSource(const VertexShaderObject& shader, const FixedKey& key);
std::string programFragmentSource(const PixelShaderObject& shader, const FixedKey& key);

}  // namespace orka::d3d8::gl
