#pragma once
// The AI's debug views as the display's AI statistics view: the camera pass
// draws the AI's ribbons and circles, the overlay pass its texts in the
// display's font. Both do nothing while no AI runs. The overlay keeps the
// texts of its last frame for the report.
#include <cstdint>
#include <string>
#include <vector>

#include "app/DisplayTools.h"
#include "engine/world/IDebugTextSink.h"

namespace orka::ks {

// Prints through a display font; the font's colour and scale are put back
// afterwards.
class FontTextSink final : public tes2::world::IDebugTextSink {
 public:
  // Every string printed is added to `printed` when it is given.
  explicit FontTextSink(tes2::fx::IFont* font, std::vector<std::string>* printed = nullptr);
  ~FontTextSink();
  FontTextSink(const FontTextSink&) = delete;
  FontTextSink& operator=(const FontTextSink&) = delete;
  void setColour(uint32_t argb) override;
  void print(float x, float y, const std::string& text) override;

 private:
  static constexpr int c_lineStep = 10;
  tes2::fx::IFont* m_font;
  std::vector<std::string>* m_printed;
  uint32_t m_savedColour = 0;
  float m_savedScaleX = 1, m_savedScaleY = 1;
};

class AIDebugOverlay final : public IAiStatisticsView {
 public:
  void draw(tes2::IRenderView* view) override;
  void drawText(tes2::fx::IFont* font, tes2::fx::IFont* secondFont) override;

  // The texts the last drawText printed, and the frame it ran in.
  const std::vector<std::string>& lastTexts() const { return m_lastTexts; }
  long long lastTextFrame() const { return m_lastTextFrame; }

 private:
  std::vector<std::string> m_lastTexts;
  long long m_lastTextFrame = -1;
};

// The program's one overlay: the display draws it while "showAIStats" is on.
AIDebugOverlay& aiDebugOverlay();

}  // namespace orka::ks
