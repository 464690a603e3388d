// Glow text on the renderer: the text column's cells are captured once into
// the list's render cache and replayed; changes that move cells recapture.
#include <gtest/gtest.h>

#include "engine/menu/QuadBatch.h"
#include "engine/menu/QuadOutputCache.h"
#include "engine/menu/Tes2System.h"
#include "menus/KsListBoxData.h"
#include "menus/KsListBoxNode.h"
#include "tests/engine/menu/MenuTestSupport.h"
#include "tests/engine/menu/RenderViewClass.h"

namespace orka::tes2::test {
namespace {

class GlowCacheTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    registerRenderViewClass();
    files->mkdir("font");
    files->write("font/Chat.font", "Version = 1\nTexture = fonttex.tga\nCharacterHeight = 12\n0x41 0 0 8\n0x42 8 0 8\n");
    textures->add("fonttex.tga", 64, 64, 64, 64);
    ASSERT_TRUE(system.init());
    list.glowText = true;
    list.setRenderCache(4);
    list.addRow(40);
    for (const char* text : {"AB", "BA"}) {
      list.addTextCell(0, "", 1, 1, 1, 1);
      list.addTextCell(1, text, 1, 1, 1, 1);
    }
    node.listData = &list;
    list.boundList = &node;
    node.font = system.loadFont("Chat.font");
    *system.getRootLink() = &node;
    system.update(0.01f);
  }
  void TearDown() override {
    *system.getRootLink() = nullptr;
    list.setRenderCache(0);
    system.shutdown();
    menu::quadBatch().vertexCount = 0;
    MenuTest::TearDown();
  }
  int32_t slot(unsigned entry) const { return list.cell(1, entry)->cacheSlot; }

  menu::Tes2System system{800, 600};
  glyx::KsListBoxData list;
  glyx::KsNewListBoxNode node;
};

TEST_F(GlowCacheTest, TextCellsAreCapturedOnceWithTheirHalo) {
  system.paint();
  ASSERT_GE(slot(0), 0);
  ASSERT_GE(slot(1), 0);
  EXPECT_NE(slot(0), slot(1));
  // Two characters of nine quads, six batch vertices each.
  EXPECT_EQ(list.renderCache->getCaptureVertexCount(slot(0)), 2 * 9 * 6);
  const int32_t first = slot(0), second = slot(1);
  system.paint();
  EXPECT_EQ(slot(0), first);  // replayed, not captured again
  EXPECT_EQ(slot(1), second);

  list.setTextCell(1, 1, "AA", 1, 1, 1, 1);
  EXPECT_EQ(slot(1), -1);
  EXPECT_EQ(slot(0), first);
  list.removeColumn(0);  // cached content moves: the whole cache goes
  EXPECT_EQ(slot(0), -1);
  EXPECT_EQ(list.renderCache->getCaptureVertexCount(first), -1);
  system.paint();
  EXPECT_GE(slot(0), 0);
}

}  // namespace
}  // namespace orka::tes2::test
