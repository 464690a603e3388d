#pragma once
// An on-screen view of one layer of a side's strategic map: one texel per
// cell, shown by a screen quad faded to 0.8. Only made while the AI's
// strategic debug display is on.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "ai/bot/strategy/SAIMapDisplay.h"

namespace orka::tes2 {
class ITexture;
class ScreenQuad;
}  // namespace orka::tes2

namespace orka::ks::ai {

class SAIMapView final : public SAIMapDisplay {
 public:
  // Null when the renderer cannot give the texture or the quad. Position and
  // size are fractions of the screen.
  static std::unique_ptr<SAIMapView> create(const SAIMap& map, int kind, float x, float y, float width,
                                            float height);
  ~SAIMapView() override;
  SAIMapView(const SAIMapView&) = delete;
  SAIMapView& operator=(const SAIMapView&) = delete;

  // Paints the texture from the front buffer; false when it cannot be locked.
  bool redraw() override;
  void draw() override;
  int getKind() const { return m_kind; }

  // The colour (ARGB) of a cell: kinds 0 to 5 spread half the value over the
  // channels (up to 1 the first, the excess above 1 the second, ...), status
  // one colour each, the top product clamped to 1 as grey. Any other kind
  // paints the top temperature.
  static uint32_t colourOf(const SAIMap& map, int kind, size_t cell);

 private:
  SAIMapView(const SAIMap& map, int kind, tes2::ITexture* texture);

  const SAIMap& m_map;
  int m_kind;
  tes2::ITexture* m_texture;  // counted
  std::unique_ptr<tes2::ScreenQuad> m_quad;
};

}  // namespace orka::ks::ai
