#pragma once
// The AI's debug views as the display's AI statistics view: the camera pass
// draws the AI's ribbons and circles, the overlay pass its texts in the
// display's font. Both do nothing while no AI runs.
#include <cstdint>
#include <string>

#include "app/DisplayTools.h"
#include "engine/world/IDebugTextSink.h"

namespace orka::ks {

// Prints through a display font; the font's colour is put back afterwards.
class FontTextSink final : public tes2::world::IDebugTextSink {
 public:
  explicit FontTextSink(tes2::fx::IFont* font);
  ~FontTextSink();
  FontTextSink(const FontTextSink&) = delete;
  FontTextSink& operator=(const FontTextSink&) = delete;
  void setColour(uint32_t argb) override;
  void print(float x, float y, const std::string& text) override;

 private:
  tes2::fx::IFont* m_font;
  uint32_t m_savedColour = 0;
};

class AIDebugOverlay final : public IAiStatisticsView {
 public:
  void draw(tes2::IRenderView* view) override;
  void drawText(tes2::fx::IFont* font, tes2::fx::IFont* secondFont) override;
};

}  // namespace orka::ks
