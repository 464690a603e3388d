#pragma once
// What the renderer needs of the application, its display and its players.
// Those subsystems install their own objects; until then stand-ins answer.
#include <cstdint>

namespace orka::tes2 {

class IRenderView;

class IGameDisplay {
 public:
  virtual ~IGameDisplay() = default;
  // Mip filter for texture stages: 0 without the device renderer, 2 linear, 1 point.
  virtual uint32_t getMipFilter() = 0;
  virtual bool isAspectFourToThree(int width, int height) = 0;
  virtual void setFourToThree(bool value) = 0;
  // On: the display releases its device objects; off: it makes them again.
  virtual void setDeviceLost(bool lost) = 0;
  virtual bool isDeviceLost() = 0;
};

class ISetup {
 public:
  virtual ~ISetup() = default;
  virtual float adjustAspect(float requested) = 0;
  virtual bool getAllowAllRefreshRates() = 0;
  // The flag that ends the main loop.
  virtual void setQuit(bool quit) = 0;
  virtual bool getQuit() = 0;
};

// The installed objects (stand-ins when none was installed; null restores them).
IGameDisplay& gameDisplay();
void setGameDisplay(IGameDisplay* display);
ISetup& setup();
void setSetup(ISetup* setup);

// Set before the modules register when the program runs without a display.
extern bool gNoDisplay;

// The local player's render view, or null (no player manager, no player or no view).
using LocalPlayerViewHook = IRenderView* (*)();
void setLocalPlayerViewHook(LocalPlayerViewHook hook);
IRenderView* getLocalPlayerRenderView();

}  // namespace orka::tes2
