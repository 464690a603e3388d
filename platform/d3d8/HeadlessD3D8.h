#pragma once
// The headless backend of the device layer: memory-backed resources, a
// configurable adapter, a recorder of device calls and fault injection. Tests
// and servers without a display use it. Rules it keeps because the engine
// relies on them: Reset fails while a default-pool resource lives (the back
// buffer and automatic depth surface excepted); CreateDevice refuses more than
// one vertex-processing flag and a pure device without hardware processing;
// locks outside a buffer fail; shader handles have bit 0 set; shader
// constants past the caps' count are refused; a lost device stays lost until
// Reset succeeds. Main thread only.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3d8/D3D8.h"

namespace orka::d3d8 {

namespace headless {
class Device;
}

struct HeadlessAdapter {
  D3DADAPTER_IDENTIFIER8 identifier{};
  std::vector<D3DDISPLAYMODE> modes;
  D3DDISPLAYMODE desktop{};
  std::vector<SystemDisplaySetting> systemSettings;
  D3DCAPS8 caps{};
  std::vector<D3DFORMAT> depthFormats;    // accepted as depth-stencil surfaces
  std::vector<D3DFORMAT> textureFormats;  // accepted for textures (any usage)
  uint32_t availableTextureMemory = 64u << 20;
};

// 640x480, 800x600, 1024x768 at 60 and 75 Hz in X8R8G8B8 and R5G6B5; desktop
// 1024x768 X8R8G8B8; the same list as system settings at 32 and 16 bits;
// hardware T&L, pure device, vertex and pixel shaders 1.1, 96 constants;
// depth formats D24S8 and D16 (D32 refused).
HeadlessAdapter defaultHeadlessAdapter();

// Shared by the backend, its device objects and their devices.
class HeadlessControl {
 public:
  HeadlessAdapter adapter;

  // The next `count` calls of the named method answer `result` instead of
  // running (CreateDevice, Reset, Present, TestCooperativeLevel, BeginScene,
  // CreateTexture, CreateVertexBuffer, Lock, ...).
  void failNext(const std::string& method, HRESULT result, int count = 1);
  // Marks every live device lost, as when another program took the screen.
  void loseDevices();
  // Fails the backend's create (no device object can be made).
  bool refuseCreate = false;

  // Call recording: each device call as one text line, e.g. "SetRenderState(27, 1)".
  bool recording = true;
  std::vector<std::string> calls;
  void clearCalls() { calls.clear(); }
  // Lines recorded since `from` that start with `prefix` (all for an empty prefix).
  std::vector<std::string> callsFrom(size_t from, const std::string& prefix = "") const;

  // Counters kept whether or not recording is on.
  uint64_t deviceCalls = 0;
  // Draws (DrawPrimitive, DrawIndexedPrimitive, DrawPrimitiveUP) and state
  // sets (render, stage and transform states, textures, shaders, material, lights).
  uint64_t drawCalls = 0;
  uint64_t stateCalls = 0;
  int liveDefaultPoolResources = 0;
  int liveResources = 0;
  int liveDevices = 0;
  // The usage of the last vertex shader a device made.
  uint32_t lastVertexShaderUsage = 0;
  // The vertex bytes of the last DrawPrimitiveUP in a scene.
  std::vector<uint8_t> upVertices;

  // Used by the backend.
  bool takeFault(const char* method, HRESULT& result);
  void record(std::string line) {
    if (recording) calls.push_back(std::move(line));
  }
  std::vector<headless::Device*> devices;

 private:
  std::map<std::string, std::deque<HRESULT>> m_faults;
};

// Installs a headless backend with the adapter as the process's backend and
// answers its control. The backend stays installed until replaced.
std::shared_ptr<HeadlessControl> installHeadlessDirect3D(const HeadlessAdapter& adapter = defaultHeadlessAdapter());

}  // namespace orka::d3d8
