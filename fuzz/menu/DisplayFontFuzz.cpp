// Display font descriptions: parsed, then texts of the fuzzer's bytes measured.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/menu/fx/DisplayFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using orka::tes2::fx::Font;
  Font* font = new Font();
  std::string texture;
  font->parseDescription(reinterpret_cast<const char*>(data), size, texture);
  std::string text(reinterpret_cast<const char*>(data), size);
  font->getTextWidth(text.c_str());
  for (int code = -1; code <= 256; ++code) font->getCharWidth(code);
  font->drawText(0, 0, text.c_str());  // no renderer: nothing is drawn
  font->release();
  return 0;
}
