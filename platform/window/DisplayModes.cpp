// Display modes and the error box, on SDL.
#include <SDL.h>

#include <cstdlib>

#include "platform/input/InputHub.h"
#include "platform/window/Window.h"

namespace orka::platform {

bool getCurrentDisplayMode(DisplayModeRecord& mode) {
  SDL_DisplayMode current;
  if (!windowSystemAvailable() || SDL_GetCurrentDisplayMode(0, &current) != 0) return false;
  DisplayModeRecord r;
  r.size = static_cast<uint16_t>(c_displayModeRecordSize);
  r.bitsPerPixel = SDL_BITSPERPIXEL(current.format);
  r.width = static_cast<uint32_t>(current.w);
  r.height = static_cast<uint32_t>(current.h);
  r.frequency = static_cast<uint32_t>(current.refresh_rate);
  mode = r;
  return true;
}

bool getRegistryDisplayMode(DisplayModeRecord& mode) {
  return readStoredDisplayMode(mode) || getCurrentDisplayMode(mode);
}

bool setRegistryDisplayMode(const DisplayModeRecord& mode, bool) { return storeDisplayModeWithoutSwitching(mode); }

bool errorMessageBoxAvailable() {
  // Without a display server named there is no one to show it to; asking the
  // video system would only add its own complaint to the output.
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!x11 || !*x11) && (!wayland || !*wayland)) return false;
  return windowSystemAvailable();
}

MessageBoxAnswer showErrorMessageBox(const std::string& caption, const std::string& text) {
  if (!errorMessageBoxAvailable()) return MessageBoxAnswer::NoDisplay;
  const SDL_MessageBoxButtonData buttons[] = {
      {0, static_cast<int>(MessageBoxAnswer::Abort), "Abort"},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, static_cast<int>(MessageBoxAnswer::Retry), "Retry"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, static_cast<int>(MessageBoxAnswer::Ignore), "Ignore"},
  };
  SDL_MessageBoxData data{};
  data.flags = SDL_MESSAGEBOX_ERROR;
  data.window = nullptr;
  data.title = caption.c_str();
  data.message = text.c_str();
  data.numbuttons = 3;
  data.buttons = buttons;
  int pressed = -1;
  setModalBoxOpen(true);
  const int shown = SDL_ShowMessageBox(&data, &pressed);
  setModalBoxOpen(false);
  discardInputAfterModalBox();
  if (shown != 0) return MessageBoxAnswer::NoDisplay;
  // Closing the box without a button counts as Ignore.
  if (pressed < 0 || pressed > static_cast<int>(MessageBoxAnswer::Ignore)) return MessageBoxAnswer::Ignore;
  return static_cast<MessageBoxAnswer>(pressed);
}

bool showOkMessageBox(const std::string& caption, const std::string& text) {
  if (!errorMessageBoxAvailable()) return false;
  setModalBoxOpen(true);
  const bool shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr) == 0;
  setModalBoxOpen(false);
  discardInputAfterModalBox();
  return shown;
}

}  // namespace orka::platform
