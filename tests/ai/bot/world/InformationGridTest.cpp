// The information grid against a brute-force scan of the same circles: the
// same handles, each once, in row-then-column order of the cells.
#include "ai/bot/world/InformationGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "tests/ai/bot/GridDots.h"

using namespace orka::ks::ai;
using orka::ks::ai::test::Dot;
using orka::ks::ai::test::DotRandom;
using orka::ks::ai::test::makeDots;
using orka::tes2::Plane;
using orka::tes2::Vec2;
using orka::tes2::Vec3;

namespace {

constexpr int32_t c_cells = 32;
constexpr float c_extent = 4096.0f;

class InformationGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    makeHandleTable();
    // Some circles lie past the covered area: they go to the border cells.
    dots = makeDots(10000, -200.0f, c_extent + 200.0f, 60.0f, 7);
    for (const auto& dot : dots) {
      grid.add(dot->handle);
      byHandle[dot->handle] = dot.get();
    }
  }

  static int32_t cellOf(float v) { return std::clamp(int32_t(std::max(v, 0.0f) * c_cells / c_extent), 0, c_cells - 1); }

  // The query visits rows, then columns; a circle is reported at the first
  // cell of the query's range that lists it.
  static std::pair<int32_t, int32_t> firstCell(const Dot& dot, float xMin, float zMin) {
    return {std::max(cellOf(dot.position.z - dot.radius), cellOf(zMin)),
            std::max(cellOf(dot.position.x - dot.radius), cellOf(xMin))};
  }

  // The handles the predicate accepts, checked against the query's answer:
  // the same set, each once, in visiting order.
  template <class Accept>
  void expectSameAs(const InformationGrid::HandleList& got, float xMin, float zMin, Accept accept) {
    std::set<AIObjectHandle> expected;
    for (const auto& dot : dots)
      if (accept(*dot)) expected.insert(dot->handle);
    EXPECT_EQ(std::set<AIObjectHandle>(got.begin(), got.end()), expected);
    EXPECT_EQ(got.size(), expected.size()) << "each handle once";
    std::pair<int32_t, int32_t> last{-1, -1};
    for (AIObjectHandle handle : got) {
      const Dot& dot = *dotOf(handle);
      const auto cell = firstCell(dot, xMin, zMin);
      EXPECT_GE(cell, last) << "row-then-column order";
      last = cell;
    }
  }

  Dot* dotOf(AIObjectHandle handle) const { return byHandle.at(handle); }

  void checkCircles(DotRandom& random) {
    for (int q = 0; q < 100; ++q) {
      const Vec3 centre(random.next(-300, c_extent + 300), 0, random.next(-300, c_extent + 300));
      const float radius = random.next(0, 400);
      InformationGrid::HandleList got;
      grid.queryCircle(centre, radius, got);
      expectSameAs(got, centre.x - radius, centre.z - radius, [&](const Dot& d) {
        const float dx = d.position.x - centre.x, dz = d.position.z - centre.z, reach = radius + d.radius;
        return dx * dx + dz * dz < reach * reach;
      });
    }
  }

  std::vector<std::unique_ptr<Dot>> dots;
  std::map<AIObjectHandle, Dot*> byHandle;
  InformationGrid grid{1, c_cells, c_cells, 0.0f, 0.0f, c_extent, c_extent};
};

TEST_F(InformationGridTest, CirclesRectanglesAndVolumesMatchABruteForceScan) {
  DotRandom random(99);
  checkCircles(random);

  for (int q = 0; q < 100; ++q) {
    const Vec2 a(random.next(-300, c_extent), random.next(-300, c_extent));
    const Vec2 b(a.x + random.next(0, 800), a.y + random.next(0, 800));
    InformationGrid::HandleList got;
    grid.queryRect(a, b, got);
    expectSameAs(got, a.x, a.y, [&](const Dot& d) {
      return d.position.x - d.radius <= b.x && d.position.x + d.radius >= a.x && d.position.z - d.radius <= b.y &&
             d.position.z + d.radius >= a.y;
    });
  }

  for (int q = 0; q < 50; ++q) {
    // A box as a view volume: inside gives n.p + d <= 0 for all six planes.
    const Vec3 lo(random.next(-100, c_extent), -10, random.next(-100, c_extent));
    const Vec3 hi(lo.x + random.next(0, 600), 10, lo.z + random.next(0, 600));
    ViewVolume volume;
    volume.planes = {Plane{Vec3(-1, 0, 0), lo.x},  Plane{Vec3(1, 0, 0), -hi.x}, Plane{Vec3(0, -1, 0), lo.y},
                     Plane{Vec3(0, 1, 0), -hi.y},  Plane{Vec3(0, 0, -1), lo.z}, Plane{Vec3(0, 0, 1), -hi.z}};
    for (int i = 0; i < 8; ++i)
      volume.corners[size_t(i)] = Vec3(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
    InformationGrid::HandleList got;
    grid.queryVolume(volume, got);
    // The volume's cells are those under its corners, whatever the circles' size.
    std::set<AIObjectHandle> expected;
    for (const auto& dot : dots) {
      const Vec3& p = dot->position;
      bool inside = true;
      for (const Plane& plane : volume.planes) inside = inside && plane.distance(p) <= dot->radius;
      if (inside && cellOf(p.x + dot->radius) >= cellOf(lo.x) && cellOf(p.x - dot->radius) <= cellOf(hi.x) &&
          cellOf(p.z + dot->radius) >= cellOf(lo.z) && cellOf(p.z - dot->radius) <= cellOf(hi.z))
        expected.insert(dot->handle);
    }
    EXPECT_EQ(std::set<AIObjectHandle>(got.begin(), got.end()), expected);
  }

  // Half the circles move; the grid is told, and answers as before.
  for (size_t i = 0; i < dots.size(); i += 2) {
    dots[i]->position = Vec3(random.next(-200, c_extent + 200), 0, random.next(-200, c_extent + 200));
    grid.update(dots[i]->handle);
  }
  checkCircles(random);

  InformationGrid::HandleList first, second;
  grid.queryCircle(Vec3(2000, 0, 2000), 300, first);
  grid.queryCircle(Vec3(2000, 0, 2000), 300, second);
  EXPECT_EQ(first, second) << "the visited marks were cleared";
}

TEST(InformationGrid, TouchingBorderStaleAndFilters) {
  makeHandleTable();
  InformationGrid grid(0, 4, 4, 0.0f, 0.0f, 400.0f, 400.0f);
  Dot touched(100, 100, 10), border(-50, 450, 5), gone(300, 300, 1), kept(310, 300, 1);
  for (Dot* dot : {&touched, &border, &gone, &kept}) grid.add(dot->handle);
  InformationGrid::HandleList out;
  grid.queryCircle(Vec3(130, 0, 100), 20, out);
  EXPECT_TRUE(out.empty()) << "a distance equal to the sum of the radii does not overlap";
  grid.queryCircle(Vec3(130, 0, 100), 20.5f, out);
  EXPECT_EQ(out, InformationGrid::HandleList{touched.handle});
  out.clear();
  grid.queryCircle(Vec3(0, 0, 400), 70, out);
  EXPECT_EQ(out, InformationGrid::HandleList{border.handle}) << "outside the area, found in the border cell";
  EXPECT_EQ(grid.cellCount(0, 3), 1u);

  struct Reject final : IInformationPredicate {
    bool accept(AIObjectInformation&) const override { return false; }
  } reject;
  EXPECT_FALSE(grid.removeUnless(kept.handle, &reject));
  EXPECT_TRUE(grid.contains(kept.handle));
  getHandleTable()->release(gone.handle);
  EXPECT_TRUE(grid.removeUnless(gone.handle, &reject)) << "a stale handle is removed";
  EXPECT_TRUE(grid.removeUnless(gone.handle, &reject)) << "absent";

  gone.handle = getHandleTable()->add(gone.information.get());
  grid.add(gone.handle);
  out.clear();
  grid.collectAll(out, nullptr, nullptr);
  EXPECT_TRUE(std::is_sorted(out.begin(), out.end()));
  EXPECT_EQ(out.size(), 4u);
  getHandleTable()->release(gone.handle);
  out.clear();
  grid.collectAll(out, nullptr, &reject);
  EXPECT_EQ(out.size(), 3u) << "a filter purges the stale entry";
  EXPECT_FALSE(grid.contains(gone.handle));
  gone.handle = 0;
}

}  // namespace
