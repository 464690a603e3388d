#pragma once
// The OpenGL backend of the device layer, on an SDL2 compatibility context.
// It keeps the headless device's rules (Reset fails while a default-pool
// resource lives; a lost device stays lost until Reset) and the device's
// conventions: row-vector matrices, depth 0 to 1, clockwise front faces,
// pixel centres on integer coordinates, surfaces read top row first. Frames
// are drawn into a framebuffer object; Present copies it to the window.
// Main thread only.
#include <memory>

#include "platform/d3d8/D3D8.h"

namespace orka::d3d8 {

// Shared by the backend, its device objects and their devices.
class GLControl {
 public:
  // As when a full-screen window was minimised: every live device answers
  // DEVICELOST until returnDevices(), then DEVICENOTRESET until Reset.
  void loseDevices();
  void returnDevices();
  bool away = false;

  int liveDefaultPoolResources = 0;
  int liveResources = 0;
  int liveDevices = 0;
  uint64_t drawCalls = 0;
  uint64_t programsBuilt = 0;  // GLSL programs compiled for fixed function and shader programs
};

// Whether an OpenGL context can be had (a display answers and a window with a
// context can be made). The answer is probed once.
bool glDirect3DAvailable();

// Installs the OpenGL backend as the process's backend; null when no context
// can be had.
std::shared_ptr<GLControl> installGLDirect3D();

// The program's backend: OpenGL when there is a display, headless otherwise.
// Direct3DCreate8 installs it on first use when none was installed.
void installDefaultDirect3D();

}  // namespace orka::d3d8
