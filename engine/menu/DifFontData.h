#pragma once
// The glyph data of a ".dif" font: metrics as read, and a copy rescaled to
// the screen's resolution class.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace orka::tes2::menu {

struct DifGlyph {
  uint16_t code = 0;
  float before = 0, width = 0, after = 0;
  uint16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float ascent = 0;
  float height = 0;
};

// Process-wide multipliers of the resolution classes; a change takes effect
// at the next forced setResolution.
extern float fontMetricScale640, fontMetricScale1024, fontMetricScale1152, fontMetricScale1280;

class DifFontData {
 public:
  // Reads the words of a ".dif" file. A value that cannot be read ends the
  // parse; what was read until then stays.
  void parse(const char* text, size_t size);
  // Chooses the resolution class of a screen width and rescales when it
  // changed (or when forced).
  void setResolution(int width, bool force);

  std::map<uint16_t, DifGlyph> sourceGlyphs;
  std::map<uint16_t, DifGlyph> activeGlyphs;
  uint8_t resolutionClass = 0;
  float scale = 1;
  std::map<std::pair<uint16_t, uint16_t>, float> kerning;
  uint32_t version = 0, headerValueA = 0, headerValueB = 0;
  std::string displayName;
  std::string baseName;
  float height = 0;
};

// Rounds halves away from zero's floor: floor(v) + 1 when fmod(v, 1) >= 0.5.
float roundMetric(float value);

}  // namespace orka::tes2::menu
