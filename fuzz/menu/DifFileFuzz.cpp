// ".dif" word files: parsed, rescaled through every resolution class, glyphs
// and kerning looked up.
#include <cstddef>
#include <cstdint>

#include "engine/menu/DifFontData.h"
#include "engine/menu/FontHandle.h"
#include "glyx/Paint.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orka::tes2::menu;
  DifFontData parsed;
  parsed.parse(reinterpret_cast<const char*>(data), size);
  parsed.setResolution(800, true);
  DifFont font("fuzz.dif", nullptr, parsed);
  orka::glyx::GlyphMetrics metrics;
  for (int width : {640, 1024, 1152, 1280, 1600, 1920, 2048, 1000}) {
    font.data.setResolution(width, false);
    for (const auto& [code, glyph] : font.data.sourceGlyphs) {
      font.getGlyphMetrics(code, metrics);
      font.getKerning(code, code + 1);
    }
  }
  font.getGlyphMetrics(-1, metrics);
  return 0;
}
