#pragma once
// What the GUI benchmarks share: a font of 8 x 16 cells in a 256 x 256
// texture of the renderer, made in place of a file and placed in the GUI's
// font cache under its name.
#include "engine/menu/FontHandle.h"
#include "engine/menu/Picture.h"
#include "engine/menu/Tes2System.h"
#include "engine/rend_dx8/PCDX8Renderer.h"

namespace orka::bench {

inline tes2::menu::TextFont* makeCellFont(tes2::PCDX8Renderer* renderer, const char* name) {
  using namespace orka::tes2;
  auto* picture = new menu::Picture();
  picture->texture = renderer->createTexture(256, 256, 1, TF_ARGB_8888, 1, name, nullptr);
  picture->textureWidth = picture->textureHeight = picture->imageWidth = picture->imageHeight = 256;
  auto* font = new menu::TextFont(name, picture);
  font->characterHeight = 16;
  font->uPerPixel = font->vPerPixel = 1.0f / 256;
  for (int c = 0; c < 256; ++c) font->glyphs[c] = {(c % 32) * 8 / 256.0f, (c / 32) * 16 / 256.0f, 8 / 256.0f, 16 / 256.0f};
  font->count = 1;
  menu::globalFontCache()[name] = font;
  return font;
}

}  // namespace orka::bench
