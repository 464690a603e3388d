#include "app/AIDebugOverlay.h"

#include "engine/menu/fx/DisplayFont.h"
#include "engine/rend/FrameTime.h"
#include "engine/rend/IRenderView.h"
#include "engine/world/IAIMain.h"

namespace orka::ks {

FontTextSink::FontTextSink(tes2::fx::IFont* font, std::vector<std::string>* printed)
    : m_font(font), m_printed(printed) {
  if (!m_font) return;
  m_savedColour = m_font->getColour();
  m_font->getScale(m_savedScaleX, m_savedScaleY);
  // The AI lays its lines out 10 pixels apart: a taller font is drawn
  // smaller, or its lines would run into each other.
  const int height = m_font->getHeight();
  if (height > c_lineStep) {
    const float scale = float(c_lineStep) / float(height);
    m_font->setScale(m_savedScaleX * scale, m_savedScaleY * scale);
  }
}

FontTextSink::~FontTextSink() {
  if (!m_font) return;
  m_font->setColour(m_savedColour);
  m_font->setScale(m_savedScaleX, m_savedScaleY);
}

void FontTextSink::setColour(uint32_t argb) {
  if (m_font) m_font->setColour(argb);
}

void FontTextSink::print(float x, float y, const std::string& text) {
  if (m_font) m_font->drawText(x, y, text.c_str());
  if (m_printed) m_printed->push_back(text);
}

void AIDebugOverlay::draw(tes2::IRenderView* view) {
  if (tes2::world::IAIMain* ai = tes2::world::g_aiMain) ai->draw(view);
}

void AIDebugOverlay::drawText(tes2::fx::IFont* font, tes2::fx::IFont* /*secondFont*/) {
  m_lastTexts.clear();
  m_lastTextFrame = tes2::frameCount();
  tes2::world::IAIMain* ai = tes2::world::g_aiMain;
  if (!ai || !font) return;
  FontTextSink sink(font, &m_lastTexts);
  ai->debugText(&sink, tes2::g_currentRenderView);
}

AIDebugOverlay& aiDebugOverlay() {
  static AIDebugOverlay overlay;
  return overlay;
}

}  // namespace orka::ks
