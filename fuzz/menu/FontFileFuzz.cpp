// ".font" token files: parsed with a picture of fixed sizes, then every glyph
// measured.
#include <cstddef>
#include <cstdint>

#include "engine/menu/FontHandle.h"
#include "engine/menu/Picture.h"
#include "glyx/Paint.h"

namespace {
orka::tes2::menu::Picture* makePicture(const std::string& name) {
  auto* picture = new orka::tes2::menu::Picture();
  picture->name = picture->path = name;
  picture->imageWidth = 200, picture->imageHeight = 100;
  picture->textureWidth = picture->textureHeight = 256;
  picture->usedU = 0.78125f, picture->usedV = 0.390625f;
  return picture;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orka::tes2::menu;
  TextFont* font = parseTextFont("fuzz.font", data, size, makePicture);
  if (!font) return 0;
  orka::glyx::GlyphMetrics metrics;
  for (int code = -1; code <= 256; ++code) font->getGlyphMetrics(code, metrics);
  font->getHeight();
  delete font;
  return 0;
}
