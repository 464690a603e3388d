#include "RendererFixture.h"

#include "engine/core/Debug.h"
#include "engine/rend/RenderStateCache.h"
#include "platform/d3d8/D3D8.h"

namespace orka::tes2::test {

using namespace orka::d3d8;

std::vector<LogLine>& capturedLog() {
  static std::vector<LogLine> log;
  return log;
}

namespace {
void record(int level, const std::string&, const std::string&, int, const std::string&, const std::string& message,
            const std::string&) {
  capturedLog().push_back({level, message});
}
}  // namespace

void startLogCapture() {
  capturedLog().clear();
  for (int level = 0; level < c_debugLevelCount; ++level) setDebugHandler(level, record);
}

void stopLogCapture() {
  for (int level = 0; level < c_debugLevelCount; ++level) setDebugHandler(level, nullptr);
}

int countLog(const std::string& text) {
  int n = 0;
  for (const LogLine& l : capturedLog()) n += l.text == text;
  return n;
}

int countLogPrefix(const std::string& prefix) {
  int n = 0;
  for (const LogLine& l : capturedLog()) n += l.text.compare(0, prefix.size(), prefix) == 0;
  return n;
}

class TestVertexBlock final : public RefCounted<IDeviceVertexBlock> {
 public:
  TestVertexBlock(IDirect3DDevice8* device, uint32_t count) : m_count(count) {
    device->CreateVertexBuffer(count * 12, D3DUSAGE_WRITEONLY, D3DFVF_XYZ, D3DPOOL_MANAGED, &m_buffer);
  }
  ~TestVertexBlock() override {
    if (m_buffer) m_buffer->Release();
  }
  IBase* queryInterface(InterfaceId iid) override {
    return iid == IID_IBase || iid == IID_IVertexBlock || iid == IID_IDeviceVertexBlock ? this : nullptr;
  }
  bool lock(void**, uint32_t, uint32_t) override { return false; }
  bool unlock(bool) override { return false; }
  bool write(const void*, uint32_t, uint32_t) override { return false; }
  VertexFormat getFormat() override { return VFPosition; }
  BlockUsage getUsage() override { return BUManaged; }
  uint32_t getStride() override { return 12; }
  uint32_t getSize() override { return m_count * 12; }
  uint32_t getVertexCount() override { return m_count; }
  IDirect3DVertexBuffer8* getDeviceBuffer() override { return m_buffer; }
  uint32_t getFirstVertex() override { return 0; }
  uint32_t getDeviceStride() override { return 12; }

 private:
  uint32_t m_count;
  IDirect3DVertexBuffer8* m_buffer = nullptr;
};

IDeviceVertexBlock* makeVertexBlock(IDirect3DDevice8* device, uint32_t count) {
  return new TestVertexBlock(device, count);
}

void RendererTest::SetUp() {
  control = installHeadlessDirect3D();
  gameDisplay().setDeviceLost(false);
  startLogCapture();
  renderer = new PCDX8Renderer();
  renderer->setRecoveryPause(std::chrono::milliseconds(0));
}

void RendererTest::TearDown() {
  renderer->release();
  EXPECT_EQ(gRenderer, nullptr);
  stopLogCapture();
  setGameDisplay(nullptr);
  setRendererPartFactories({});
  setDirect3DBackend(nullptr);
}

bool RendererTest::start(const DisplayMode& mode) {
  if (!renderer->init(mode, nullptr)) return false;
  RenderStateCache::init();
  return true;
}

std::vector<uint8_t> RendererTest::blockBytes(IVertexBlock* block, uint32_t bytes) {
  auto* device = queryAs<IDeviceVertexBlock>(block, IID_IDeviceVertexBlock);
  std::vector<uint8_t> out;
  if (!device || !device->getDeviceBuffer()) return out;
  uint8_t* data = nullptr;
  const uint32_t offset = device->getFirstVertex() * device->getDeviceStride();
  if (device->getDeviceBuffer()->Lock(offset, bytes, &data, 0) == D3D_OK) {
    out.assign(data, data + bytes);
    device->getDeviceBuffer()->Unlock();
  }
  return out;
}

std::vector<std::string> RendererTest::callsSince(size_t mark, const std::vector<std::string>& prefixes) const {
  std::vector<std::string> out;
  for (size_t i = mark; i < control->calls.size(); ++i) {
    for (const std::string& p : prefixes) {
      if (control->calls[i].compare(0, p.size(), p) == 0) {
        out.push_back(control->calls[i]);
        break;
      }
    }
  }
  return out;
}

}  // namespace orka::tes2::test
