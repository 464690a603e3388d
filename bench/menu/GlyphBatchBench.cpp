// A frame of 2,000 glyphs painted by the GUI system on the headless device: a
// text node's style lays them out, a colour effect recolours each quad, the
// font turns it into a picture region and the quad batch draws them as one
// list. Against it, the same quads written straight into one vertex array and
// drawn once. Prints both glyph rates and their ratio.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/common/CellFont.h"
#include "bench/common/RatioReport.h"
#include "engine/menu/FontHandle.h"
#include "engine/menu/Picture.h"
#include "engine/menu/QuadBatch.h"
#include "engine/menu/Tes2System.h"
#include "engine/core/ClassManager.h"
#include "engine/rend/RendModule.h"
#include "engine/rend/RenderStateCache.h"
#include "engine/rend_dx8/PCDX8Renderer.h"
#include "glyx/EffectNodes.h"
#include "glyx/LayoutNodes.h"
#include "glyx/StandardEffects.h"
#include "glyx/StringData.h"
#include "glyx/Style.h"
#include "platform/d3d8/HeadlessD3D8.h"

namespace {

using namespace orka::tes2;
using namespace orka;

constexpr int c_glyphs = 2000;

struct Setup {
  Setup() : system(800, 600) {
    control = d3d8::installHeadlessDirect3D();
    control->recording = false;
    renderer = new PCDX8Renderer();
    if (!renderer->init(DisplayMode{800, 600, 32, 0, 1}, nullptr)) std::fprintf(stderr, "no device\n");
    RenderStateCache::init();

    font = bench::makeCellFont(renderer, "Bench.font");

    IModule* rend = createRendModule();  // the GUI's render view class
    g_classManager->registerModule(rend);
    rend->release();
    system.init();
    std::string text;
    for (int i = 0; i < c_glyphs; ++i) text.push_back(static_cast<char>('!' + i % 90));
    auto* style = new glyx::Style("Bench", system.loadFont("Bench.font"));
    auto* data = new glyx::StringData(text.c_str(), nullptr);
    auto* node = new glyx::TextNode();
    node->style = style;
    node->text = data;
    auto* effects = new glyx::EffectNode(new glyx::ColorEffect(0.2f, 0.4f, 0.6f, 1.0f));
    effects->setLink(0, node);
    *system.getRootLink() = effects;

    // The baseline's quads: the same cells, laid out left to right.
    for (int i = 0; i < c_glyphs; ++i) {
      const menu::TextFont::Cell& c = font->glyphs[static_cast<uint8_t>(text[static_cast<size_t>(i)])];
      cells.push_back(c);
    }
    vertices.resize(static_cast<size_t>(c_glyphs) * 6);
  }
  ~Setup() {
    system.shutdown();
    renderer->release();
  }
  std::shared_ptr<d3d8::HeadlessControl> control;
  PCDX8Renderer* renderer;
  menu::Tes2System system;
  menu::TextFont* font = nullptr;
  std::vector<menu::TextFont::Cell> cells;
  std::vector<menu::BatchVertex> vertices;
};

Setup& setup() {
  static Setup s;
  return s;
}

void BM_GuiGlyphs(benchmark::State& state) {
  Setup& s = setup();
  for (auto _ : state) {
    s.renderer->beginScene();
    s.system.paint();
    s.renderer->endScene();
  }
  state.SetItemsProcessed(state.iterations() * c_glyphs);
}

void BM_PlainQuads(benchmark::State& state) {
  Setup& s = setup();
  const uint32_t colour = menu::packColour(0.2f, 0.4f, 0.6f, 1.0f);
  for (auto _ : state) {
    s.renderer->beginScene();
    float x = -400;
    for (int i = 0; i < c_glyphs; ++i, x += 8) {
      const menu::TextFont::Cell& c = s.cells[static_cast<size_t>(i)];
      menu::BatchVertex* v = &s.vertices[static_cast<size_t>(i) * 6];
      v[0] = {x, -284, 0, colour, c.u, c.v + c.h};
      v[1] = {x, -300, 0, colour, c.u, c.v};
      v[2] = {x + 8, -300, 0, colour, c.u + c.w, c.v};
      v[3] = v[2];
      v[4] = {x + 8, -284, 0, colour, c.u + c.w, c.v + c.h};
      v[5] = v[0];
    }
    s.renderer->drawPrimitiveUP(4, c_glyphs * 2, menu::c_batchVertexFormat, s.vertices.data());
    s.renderer->endScene();
  }
  state.SetItemsProcessed(state.iterations() * c_glyphs);
}

BENCHMARK(BM_GuiGlyphs);
BENCHMARK(BM_PlainQuads);

}  // namespace

int main(int argc, char** argv) {
  orka::bench::runAndPrintRatio(argc, argv, "GuiGlyphs", "GUI glyphs", "PlainQuads", "plain quads",
                                orka::bench::itemsPerSecond("glyphs/s"));
  return 0;
}
