#include "app/AIDebugOverlay.h"

#include "engine/menu/fx/DisplayFont.h"
#include "engine/rend/IRenderView.h"
#include "engine/world/IAIMain.h"

namespace orka::ks {

FontTextSink::FontTextSink(tes2::fx::IFont* font) : m_font(font) {
  if (m_font) m_savedColour = m_font->getColour();
}

FontTextSink::~FontTextSink() {
  if (m_font) m_font->setColour(m_savedColour);
}

void FontTextSink::setColour(uint32_t argb) {
  if (m_font) m_font->setColour(argb);
}

void FontTextSink::print(float x, float y, const std::string& text) {
  if (m_font) m_font->drawText(x, y, text.c_str());
}

void AIDebugOverlay::draw(tes2::IRenderView* view) {
  if (tes2::world::IAIMain* ai = tes2::world::g_aiMain) ai->draw(view);
}

void AIDebugOverlay::drawText(tes2::fx::IFont* font, tes2::fx::IFont* /*secondFont*/) {
  tes2::world::IAIMain* ai = tes2::world::g_aiMain;
  if (!ai || !font) return;
  FontTextSink sink(font);
  ai->debugText(&sink, tes2::g_currentRenderView);
}

}  // namespace orka::ks
