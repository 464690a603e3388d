#include "engine/rend_dx8/RendererStandIns.h"

#include "engine/core/RefCounted.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/ITexture.h"
#include "platform/d3d8/D3D8.h"

namespace orka::tes2 {

using namespace orka::d3d8;

namespace {

// A single-level depth texture over one depth-stencil surface.
class DepthTexture final : public RefCounted<ITexture, IDeviceDepthTexture> {
 public:
  ~DepthTexture() override {
    if (m_surface) m_surface->Release();
  }
  IBase* queryInterface(InterfaceId iid) override {
    if (iid == IID_IBase || iid == IID_ITexture) return static_cast<ITexture*>(this);
    if (iid == IID_IDeviceDepthTexture) return static_cast<IDeviceDepthTexture*>(this);
    return nullptr;
  }
  uint32_t getType() override { return IID_ITexture2D; }
  IDirect3DSurface8* getDepthSurface() override { return m_surface; }
  void setDepthSurface(IDirect3DSurface8* surface) override {
    if (surface) surface->AddRef();
    if (m_surface) m_surface->Release();
    m_surface = surface;
  }

 private:
  IDirect3DSurface8* m_surface = nullptr;
};

class StandInTextureList final : public ITextureList {
 public:
  ITexture* createDepthTexture(uint32_t, uint32_t, TextureFormat, MultiSampleMode, uint32_t, ITexture* reuse) override {
    if (reuse) reuse->release();
    return new DepthTexture();
  }
  ITexture* createTexture(uint32_t, uint32_t, uint32_t, TextureFormat, uint32_t, const std::string&,
                          ITexture*) override {
    return nullptr;
  }
  ITexture* createVolumeTexture(uint32_t, uint32_t, uint32_t, uint32_t, TextureFormat, uint32_t,
                                const std::string&) override {
    return nullptr;
  }
  ITexture* createCubeTexture(uint32_t, uint32_t, TextureFormat, uint32_t, const std::string&) override {
    return nullptr;
  }
  ITexture* loadTexture(io::IStream*, const std::string&) override { return nullptr; }
  bool isTextureFormatSupported(TextureFormat) override { return false; }
  bool checkFormat(TextureFormat, uint32_t) override { return false; }
  TextureFormat toTextureFormat(uint32_t format) override {
    switch (format) {
      case D3DFMT_R8G8B8: return TF_RGB_888;
      case D3DFMT_A8R8G8B8: return TF_ARGB_8888;
      case D3DFMT_X8R8G8B8: return TF_XRGB_8888;
      case D3DFMT_A4R4G4B4: return TF_ARGB_4444;
      case D3DFMT_A1R5G5B5: return TF_ARGB_1555;
      case D3DFMT_R5G6B5: return TF_RGB_565;
      case D3DFMT_X1R5G5B5: return TF_RGB_555;
      case D3DFMT_D24S8: return TF_DEPTH_24_8;
      case D3DFMT_D16: return TF_DEPTH_16;
      case D3DFMT_D32: return TF_DEPTH_32;
      default: return TF_NOT_SUPPORTED;
    }
  }
  MultiSampleMode fromDeviceMultiSample(uint32_t) override { return MSMNone; }
  void releaseDeviceOnlyTextures() override {}
  int getTextureCount() override { return 0; }
  int getTextureBytes() override { return 0; }
};

class StandInClusterManager final : public IBlockClusterManager {
 public:
  void beginBlockCluster(const std::string&, uint32_t, uint32_t, const std::string&) override {}
  void endBlockCluster() override {}
  IVertexBlock* createVertexBlock(BlockUsage, VertexFormat, uint32_t) override { return nullptr; }
  IIndexBlock* createIndexBlock(BlockUsage, bool, uint32_t) override { return nullptr; }
  void cacheBlocks(bool) override {}
  int getStatistic(int) override { return 0; }
};

class StandInProgramCache final : public IShaderProgramCache {
 public:
  IShaderProgram* createVertexShader(const std::string&, const std::vector<VertexFormat>&) override { return nullptr; }
  IShaderProgram* createPixelShader(const std::string&) override { return nullptr; }
};

// Draws nothing: items are dropped.
class StandInSorter final : public ITranslucencySorter {
 public:
  int getBucketCount() override { return 1024; }
  void add(TranslucentItem*, float) override {}
  void draw(IRenderView*) override {}
};

}  // namespace

std::unique_ptr<ITextureList> makeStandInTextureList(IPCRenderer&) { return std::make_unique<StandInTextureList>(); }
std::unique_ptr<IBlockClusterManager> makeStandInClusterManager() { return std::make_unique<StandInClusterManager>(); }
std::unique_ptr<IShaderProgramCache> makeStandInProgramCache() { return std::make_unique<StandInProgramCache>(); }
std::unique_ptr<ITranslucencySorter> makeStandInSorter() { return std::make_unique<StandInSorter>(); }

}  // namespace orka::tes2
