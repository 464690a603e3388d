#include "menus/GlyphCapture.h"

#include "engine/menu/QuadOutputCache.h"

namespace orka::glyx {

namespace {

class QuadOutputCapture final : public GlyphCapture {
 public:
  QuadOutputCapture(int32_t bufferSize, int32_t bufferCount) : m_cache(bufferSize, bufferCount) {}
  void begin(System&) override { m_cache.beginCapture(); }
  int32_t end(System&) override { return m_cache.endCapture(); }
  void clear() override { m_cache.releaseAll(); }
  void draw(System&) override { m_cache.draw(); }

 private:
  tes2::menu::QuadOutputCache m_cache;
};

}  // namespace

std::unique_ptr<GlyphCapture> makeQuadOutputCapture(int32_t bufferSize, int32_t bufferCount) {
  return std::make_unique<QuadOutputCapture>(bufferSize, bufferCount);
}

}  // namespace orka::glyx
