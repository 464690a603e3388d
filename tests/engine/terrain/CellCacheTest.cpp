// Drawing from the cell cache: detail levels, stitching codes, refills and
// the reuse of idle slots, on the headless device's call record.
#include <cmath>
#include <map>
#include <set>

#include "TerrainFixture.h"
#include "engine/rend/IRenderView.h"
#include "engine/terrain/PatchCellGeometry.h"

namespace orka::tes2::test {
namespace {

using namespace geom;

uint16_t gentle(int x, int z) { return uint16_t(2000 + (x * 13 + z * 7) % 300); }

class CellCache : public TerrainTest {
 protected:
  void SetUp() override {
    TerrainTest::SetUp();
    writeTestLevel(gentle);
    ASSERT_NE(makeTemplate(), nullptr);
    terrainTemplate->waterLevel = 0.0f;
    terrain = createTerrain();
    ASSERT_NE(terrain, nullptr);
  }
  void TearDown() override {
    if (view) view->release();
    TerrainTest::TearDown();
  }
  // Slot codes of this frame by patch (x, z).
  std::map<std::pair<int, int>, CellSlot*> drawnSlots() {
    std::map<std::pair<int, int>, CellSlot*> out;
    const uint32_t frame = terrain->cache(0)->getFrame();
    for (int z = 0; z < 64; ++z)
      for (int x = 0; x < 64; ++x) {
        PatchRecord& p = terrain->patch(x, z);
        CellSlot* s = p.slots[p.currentLevel];
        if (s && s->lastUsed == frame) out[{s->x, s->z}] = s;
      }
    return out;
  }
  PatchTerrainGeometry* terrain = nullptr;
  IRenderView* view = nullptr;
};

TEST_F(CellCache, StitchingCodesFollowTheNeighboursLevels) {
  // Looking straight down: rings of levels around the camera, a few places.
  terrainTemplate->lodDistance = 335.0f;
  std::set<uint16_t> codes;
  for (float shift = 0.0f; shift < 64.0f; shift += 9.0f) {
    if (view) view->release();
    const Vec3 eye(2048 + shift, 60, 2048 + shift * 0.7f);
    view = makeView(eye, eye - Vec3(0, 1, 0.001f), 2.8f, 3000.0f);
    terrain->render(view, false);
    auto slots = drawnSlots();
    ASSERT_FALSE(slots.empty());
    for (auto& [at, d] : slots) {
      codes.insert(d->code);
      EXPECT_EQ(PatchCellGeometry::levelOf(d->code), d->level);
      auto xn = slots.find({at.first + 1, at.second});
      if (xn != slots.end()) {
        const int other = xn->second->level;
        EXPECT_EQ(bool(d->code & 1), d->level < other) << at.first << "," << at.second;
        EXPECT_EQ(bool(d->code & 4), other < d->level) << at.first << "," << at.second;
      }
      auto zn = slots.find({at.first, at.second + 1});
      if (zn != slots.end()) {
        const int other = zn->second->level;
        EXPECT_EQ(bool(d->code & 2), d->level < other);
        EXPECT_EQ(bool(d->code & 8), other < d->level);
      }
    }
  }
  std::string seen;
  for (uint16_t c : codes) seen += std::to_string(c) + " ";
  for (uint16_t wanted : {257, 516, 1033}) EXPECT_TRUE(codes.count(wanted)) << wanted << " among " << seen;
}

TEST_F(CellCache, DetailLevelFromDistanceAndFieldOfView) {
  // lodDistance 500 and fov 1.0: 300 units away is level 1, 600 units level 3.
  view = makeView(Vec3(2080, 0, 2080), Vec3(2080, 0, 4000), 1.0f, 1000.0f);
  terrainTemplate->lodDistance = 500.0f;
  terrain->render(view, false);
  for (auto& [at, d] : drawnSlots()) {
    const PatchRecord& p = *d->patch;
    const float d2 = (p.centre - Vec3(2080, 0, 2080)).lengthSquared();
    const int expected = std::min(3, int(d2 * 1.0f / (500.0f * 500.0f) * 3.0f));
    EXPECT_EQ(d->level, expected);
  }
}

TEST_F(CellCache, AStillCameraRefillsNothing) {
  view = makeView(Vec3(1500, 150, 1500), Vec3(2500, 0, 2500), 1.2f, 1500.0f);
  renderer->beginScene();
  const size_t start = control->calls.size();
  terrain->render(view, false);
  const size_t mark = control->calls.size();
  size_t firstLocks = 0;
  for (const std::string& call : control->callsFrom(start)) firstLocks += call.find("Lock(") != std::string::npos;
  if (firstLocks == 0) ADD_FAILURE() << "the first frame fills no cell";
  terrain->render(view, false);
  renderer->endScene();
  const std::vector<std::string> second(control->calls.begin() + long(mark), control->calls.end());
  size_t draws = 0, locks = 0;
  for (const std::string& call : second) {
    draws += call.rfind("DrawIndexedPrimitive", 0) == 0;
    locks += call.find("Lock(") != std::string::npos;
  }
  EXPECT_GT(draws, 0u);
  EXPECT_EQ(locks, 0u);
  EXPECT_EQ(draws, drawnSlots().size());
}

TEST_F(CellCache, GatheringWithoutDrawingAndDrawingAtOneLevel) {
  view = makeView(Vec3(1500, 150, 1500), Vec3(2500, 0, 2500), 1.2f, 1500.0f);
  const uint32_t frame = terrain->cache(0)->getFrame();
  std::vector<TerrainTile*> tiles;
  terrain->collectVisibleTiles(view, false, tiles);
  EXPECT_FALSE(tiles.empty());
  EXPECT_EQ(terrain->cache(0)->getFrame(), frame);
  for (TerrainTile* t : tiles) {
    EXPECT_FALSE(t->queued);
    EXPECT_NE(t->drawList, nullptr);
  }

  renderer->beginScene();
  const size_t mark = control->calls.size();
  terrain->renderAtLevel(view, false, 2);
  renderer->endScene();
  size_t cells = 0;
  for (int z = 0; z < 64; ++z)
    for (int x = 0; x < 64; ++x) {
      CellSlot* s = terrain->patch(x, z).slots[2];
      if (s && s->lastUsed == terrain->cache(2)->getFrame()) {
        ++cells;
        EXPECT_EQ(s->code, 1024);
        EXPECT_EQ(s->triangleCount, 32u);
      }
    }
  EXPECT_GT(cells, 0u);
  EXPECT_EQ(control->callsFrom(mark, "DrawIndexedPrimitive").size(), cells);
}

TEST_F(CellCache, ASlotIsTakenOverOnlyAfterFiveIdleFrames) {
  PatchCellCache cache(16, 1, 0);
  PatchRecord a, b;
  CellSlot* first = cache.acquire(&a, 0, 0, 0);  // frame 6
  for (int i = 0; i < 5; ++i) cache.advanceFrame();  // frame 11: idle for 5 frames
  CellSlot* second = cache.acquire(&b, 1, 0, 0);
  EXPECT_NE(second, first);
  EXPECT_EQ(cache.getSlotCount(), 2u);
  EXPECT_EQ(a.slots[0], first);
  // Asked again for its own place, a patch keeps its slot.
  EXPECT_EQ(cache.acquire(&b, 1, 0, 0), second);
  cache.advanceFrame();  // frame 12: the first slot is idle for 6 frames
  PatchRecord c;
  EXPECT_EQ(cache.acquire(&c, 2, 0, 0), first);
  EXPECT_EQ(cache.getSlotCount(), 2u);
  EXPECT_EQ(a.slots[0], nullptr);
  EXPECT_EQ(first->geometry, nullptr);
}

}  // namespace
}  // namespace orka::tes2::test
