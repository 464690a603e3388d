// The desktop clipboard's text, through SDL.
#include <SDL.h>

#include "platform/window/Window.h"

namespace orka::platform {

std::string getClipboardText() {
  if (!windowSystemAvailable() || !SDL_HasClipboardText()) return {};
  char* text = SDL_GetClipboardText();
  std::string copy = text ? text : "";
  SDL_free(text);
  return copy;
}

bool setClipboardText(const std::string& text) {
  return windowSystemAvailable() && SDL_SetClipboardText(text.c_str()) == 0;
}

}  // namespace orka::platform
