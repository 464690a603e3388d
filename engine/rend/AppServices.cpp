// Stand-ins for the application's display and set-up until those subsystems install theirs.
#include "engine/rend/AppServices.h"

#include "engine/core/Hook.h"
#include "engine/rend/IRenderer.h"

namespace orka::tes2 {

bool gNoDisplay = false;
IRenderer* gRenderer = nullptr;
bool gRendererInScene = false;

namespace {

class StandInDisplay final : public IGameDisplay {
 public:
  uint32_t getMipFilter() override {
    if (!gRenderer || !gRenderer->queryInterface(IID_DeviceRendererMarker)) return 0;
    return gRenderer->hasLinearMipFilter() ? 2 : 1;  // trilinear filtering on
  }
  bool isAspectFourToThree(int width, int height) override { return width * 3 == height * 4; }
  void setFourToThree(bool value) override { m_fourToThree = value; }
  void setDeviceLost(bool lost) override { m_lost = lost; }
  bool isDeviceLost() override { return m_lost; }

 private:
  bool m_fourToThree = true;
  bool m_lost = false;
};

class StandInSetup final : public ISetup {
 public:
  float adjustAspect(float) override { return 0.75f; }
  bool getAllowAllRefreshRates() override { return false; }
  void setQuit(bool quit) override { m_quit = quit; }
  bool getQuit() override { return m_quit; }

 private:
  bool m_quit = false;
};

StandInDisplay g_standInDisplay;
StandInSetup g_standInSetup;
// Unset while the stand-ins answer.
Hook<IGameDisplay*> g_display{"setGameDisplay"};
Hook<ISetup*> g_setup{"setSetup"};
Hook<LocalPlayerViewHook> g_localPlayerView{"setLocalPlayerViewHook"};

}  // namespace

IGameDisplay& gameDisplay() { return g_display ? *g_display : g_standInDisplay; }
void setGameDisplay(IGameDisplay* display) { g_display = display; }
ISetup& setup() { return g_setup ? *g_setup : g_standInSetup; }
void setSetup(ISetup* s) { g_setup = s; }
void setLocalPlayerViewHook(LocalPlayerViewHook hook) { g_localPlayerView = hook; }
IRenderView* getLocalPlayerRenderView() { return g_localPlayerView ? g_localPlayerView() : nullptr; }

}  // namespace orka::tes2
