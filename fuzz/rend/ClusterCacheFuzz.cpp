// Cluster cache files from the fuzzer's bytes: a block cluster of two vertex
// blocks and one index block on a headless device checks the file
// (prepareCache) and loads it through the multi-streamer. Every block must be
// unlocked and usable afterwards.
#include <cstdint>
#include <vector>

#include "engine/core/RefCounted.h"
#include "engine/io/ICacheManager.h"
#include "engine/iofile/AsyncMultiStreamer.h"
#include "engine/rend/AppServices.h"
#include "engine/rend/IBlocks.h"
#include "engine/rend_dx8/BlockCluster.h"
#include "engine/rend_dx8/BlockClusterManager.h"
#include "engine/rend_dx8/PCDX8Renderer.h"
#include "fuzz/common/FuzzSupport.h"
#include "platform/d3d8/HeadlessD3D8.h"

using namespace orka::tes2;

namespace {

// Serves the fuzzer's bytes as the one cache file, from memory.
class InputCacheManager final : public RefCounted<io::ICacheManager> {
 public:
  IBase* queryInterface(InterfaceId iid) override {
    return iid == IID_IBase || iid == io::IID_ICacheManager ? this : nullptr;
  }
  io::IStream* createCacheFile(const std::string&) override { return nullptr; }
  io::IAsyncStream* openCacheFile(const std::string&) override {
    auto* stream = new io::MemoryStream();
    stream->write(input.data(), static_cast<uint32_t>(input.size()));
    stream->seek(0, 0);
    return stream;
  }
  bool cacheFileExists(const std::string&) override { return true; }
  bool deleteCacheFile(const std::string&) override { return true; }
  void clearCache() override {}
  void setFileSystem(io::IFileSystem*) override {}
  std::vector<uint8_t> input;
};

BlockClusterManager* g_manager = nullptr;

struct Setup {
  PCDX8Renderer* renderer = nullptr;
  BlockCluster* cluster = nullptr;
  InputCacheManager* cache = nullptr;
  IVertexBlock* a = nullptr;
  IVertexBlock* b = nullptr;
  IIndexBlock* i = nullptr;
};

Setup& fuzzSetup() {
  static Setup s = [] {
    orka::fuzz::quietLogs();
    Setup made;
    orka::d3d8::installHeadlessDirect3D()->recording = false;
    gameDisplay().setDeviceLost(false);
    RendererPartFactories parts;
    parts.clusterManager = [](IPCRenderer& renderer) -> std::unique_ptr<IBlockClusterManager> {
      auto manager = std::make_unique<BlockClusterManager>(renderer);
      g_manager = manager.get();
      return manager;
    };
    setRendererPartFactories(parts);
    made.renderer = new PCDX8Renderer();
    if (!made.renderer->init(DisplayMode{800, 600, 32, 0, 1}, nullptr)) __builtin_trap();
    made.renderer->beginBlockCluster("StandardMesh/fuzz", 0, 0, "");
    made.a = made.renderer->createVertexBlock(BUManaged, VFPosition | VFDiffuse, 4);
    made.b = made.renderer->createVertexBlock(BUManaged, VFPosition, 3);
    made.i = made.renderer->createIndexBlock(BUManaged, false, 6);
    made.renderer->endBlockCluster();
    made.cluster = g_manager->findCluster("StandardMesh/fuzz");
    made.cluster->setCachingEnabled(true);
    made.cache = new InputCacheManager();
    io::g_cacheManager = made.cache;
    io::g_asyncMultiStreamer = new io::AsyncMultiStreamer();
    return made;
  }();
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Setup& s = fuzzSetup();
  s.cache->input.assign(data, data + size);
  s.cluster->prepareCache();
  if (io::IStreamQueue* queue = s.cluster->startLoad()) {
    for (int n = 0; n < 64 && !queue->isDone(); ++n) io::g_asyncMultiStreamer->update();
    s.cluster->finishLoad(queue);
    queue->release();
  }
  // Nothing may stay locked: managed blocks take a write at once.
  const uint8_t bytes[64] = {};
  if (!s.a->write(bytes, 0, 0) || !s.b->write(bytes, 0, 0) || !s.i->write(bytes, 0, 0)) __builtin_trap();
  return 0;
}
