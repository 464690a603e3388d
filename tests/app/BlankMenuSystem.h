#pragma once
// A menu system for program tests that need a menu host but no screens.
#include <cstdint>

#include "engine/menu/Tes2System.h"

namespace orka::ks {

// Reads no files and paints nothing.
class BlankMenuSystem final : public tes2::menu::Tes2System {
 public:
  BlankMenuSystem() : Tes2System(800, 600) {}
  glyx::IStream* openFile(const char*) override { return nullptr; }
  glyx::PictureHandle loadPicture(const char*) override { return nullptr; }
  glyx::FontHandle loadFont(const char*) override { return nullptr; }
  void unloadPictureGroup(int32_t) override {}
  void beginPaint() override {}
  void endPaint() override {}
};

}  // namespace orka::ks
