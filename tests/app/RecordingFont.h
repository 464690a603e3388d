#pragma once
// A font that keeps what it was asked to draw, with the colour it had then.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/RefCounted.h"
#include "engine/menu/fx/DisplayFont.h"

namespace orka::ks::test {

class RecordingFont final : public tes2::RefCounted<tes2::fx::IFont> {
 public:
  struct Drawn {
    float x, y;
    std::string text;
    uint32_t colour;
  };

  tes2::IBase* queryInterface(tes2::InterfaceId) override { return this; }
  bool load(const std::string&) override { return true; }
  void drawText(float x, float y, const char* text) override { drawn.push_back({x, y, text, colour}); }
  int getHeight() override { return height; }
  int getCharWidth(int) override { return charWidth; }
  int getTextWidth(const char* text) override { return charWidth * static_cast<int>(std::string(text).size()); }
  void setScale(float, float) override {}
  void getScale(float& x, float& y) override { x = y = 1.0f; }
  void setColour(uint32_t c) override { colour = c; }
  uint32_t getColour() override { return colour; }

  // The text drawn last at (x, y), or "" when none.
  std::string at(float x, float y) const {
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it)
      if (it->x == x && it->y == y) return it->text;
    return "";
  }
  bool has(const std::string& text) const {
    for (const Drawn& d : drawn)
      if (d.text == text) return true;
    return false;
  }

  std::vector<Drawn> drawn;
  int height = 12;
  int charWidth = 8;
  uint32_t colour = 0;
};

}  // namespace orka::ks::test
