// A chat list of 12 lines of 60 characters in glow text, painted by the list
// box on the headless device: from the list's render cache (the glyph quads of
// the text column captured once and replayed), and with the cache emptied
// before every paint, so each frame lays out and draws nine quads per
// character again. Prints both character rates and their ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/common/CellFont.h"
#include "bench/common/RatioReport.h"
#include "engine/core/ClassManager.h"
#include "engine/menu/Tes2System.h"
#include "engine/rend/RendModule.h"
#include "engine/rend/RenderStateCache.h"
#include "engine/rend_dx8/PCDX8Renderer.h"
#include "menus/KsListBoxData.h"
#include "menus/KsListBoxNode.h"
#include "platform/d3d8/HeadlessD3D8.h"

namespace {

using namespace orka::tes2;
using namespace orka;

constexpr int c_lines = 12;
constexpr int c_characters = 60;

struct Setup {
  Setup() : system(800, 600), list("ChatList") {
    control = d3d8::installHeadlessDirect3D();
    control->recording = false;
    renderer = new PCDX8Renderer();
    if (!renderer->init(DisplayMode{800, 600, 32, 0, 1}, nullptr)) std::fprintf(stderr, "no device\n");
    RenderStateCache::init();

    bench::makeCellFont(renderer, "Chat.font");

    IModule* rend = createRendModule();  // the GUI's render view class
    g_classManager->registerModule(rend);
    rend->release();
    system.init();

    // Row 0 holds the entries (empty names), row 1 the message texts.
    list.glowText = true;
    list.maxVisibleLines = c_lines;
    list.setRenderCache(c_lines);
    list.addRow(40);
    for (int line = 0; line < c_lines; ++line) {
      std::string text;
      for (int i = 0; i < c_characters; ++i) text.push_back(static_cast<char>('!' + (line * 7 + i) % 90));
      list.addTextCell(0, "", 1, 1, 1, 1);
      list.addTextCell(1, text.c_str(), 1.0f, 0.9f, 0.5f, 1.0f);
    }
    node.listData = &list;
    list.boundList = &node;
    node.font = system.loadFont("Chat.font");
    node.rowHeight = 16;
    *system.getRootLink() = &node;
    system.update(0.01f);
  }
  ~Setup() {
    *system.getRootLink() = nullptr;
    list.setRenderCache(0);
    system.shutdown();
    renderer->release();
  }
  void paint() {
    renderer->beginScene();
    system.paint();
    renderer->endScene();
  }
  std::shared_ptr<d3d8::HeadlessControl> control;
  PCDX8Renderer* renderer;
  menu::Tes2System system;
  glyx::KsListBoxData list;
  glyx::KsNewListBoxNode node;
};

Setup& setup() {
  static Setup s;
  return s;
}

void BM_CachedChatList(benchmark::State& state) {
  Setup& s = setup();
  s.paint();  // captures every message once
  for (const auto& cell : s.list.rows[1]->cells)
    if (cell->cacheSlot < 0) state.SkipWithError("a message was not captured");
  for (auto _ : state) s.paint();
  state.SetItemsProcessed(state.iterations() * c_lines * c_characters);
}

void BM_UncachedChatList(benchmark::State& state) {
  Setup& s = setup();
  for (auto _ : state) {
    s.list.resetRenderCache();
    s.paint();
  }
  state.SetItemsProcessed(state.iterations() * c_lines * c_characters);
}

BENCHMARK(BM_CachedChatList);
BENCHMARK(BM_UncachedChatList);

}  // namespace

int main(int argc, char** argv) {
  orka::bench::runAndPrintRatio(argc, argv, "CachedChat", "from the render cache", "UncachedChat",
                                "laid out every paint", orka::bench::itemsPerSecond("characters/s"));
  return 0;
}
