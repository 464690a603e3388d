#include <gtest/gtest.h>

#include <string>

#include "WorldTestSupport.h"
#include "engine/world/ObjectGridCommands.h"

namespace orka::tes2::world::test {
namespace {

class ObjectGridTest : public ::testing::Test {
 protected:
  ObjectGridTest() { m_world.manager()->initGrid({-100, -100}, {100, 100}, 0, {}); }
  WorldEnvironment m_world;
};

TEST_F(ObjectGridTest, EmptyLevelGivesTheStartBoxAndNoTrack) {
  EXPECT_EQ(objectGrid::getMinMaxObject(), "100000/100000/100000 -100000/-100000/-100000");
  EXPECT_EQ(objectGrid::getMinMaxTrack(), "No Track");
  EXPECT_EQ(objectGrid::listObjectsOutsideMinMax({}, {}), "");
}

TEST_F(ObjectGridTest, BoxesListsAndTheGridOverObjectsAndTrack) {
  makeGriddedObject({1, 2, 3}, 1.0f, OFCollision | OFSaveable);
  makeGriddedObject({-4, 5, 6}, 1.0f, OFCollision | OFSaveable);
  IObject* loose = makeGriddedObject({50, 0, 0}, 1.0f);  // not saved with the level
  IObject* rock = makeGriddedObject({0, -9, 0}, 1.0f);
  rock->setName("rock");
  EXPECT_EQ(objectGrid::getMinMaxObject(), "-4/2/3 1/5/6");
  // Points on the faces are inside; the loose object is listed all the same.
  EXPECT_EQ(objectGrid::listObjectsOutsideMinMax({-4, 2, 3}, {1, 5, 6}),
            "id" + std::to_string(loose->getId()) + "\nrock\n");

  // A track without geometry has no box to give.
  IObject* bare = new PlayerObject();
  bare->setName("track");
  EXPECT_EQ(objectGrid::getMinMaxTrack(), "No Track");
  objectGrid::GridArguments grid = objectGrid::autoInitArguments(5);
  EXPECT_EQ(grid.min, (Vec2{-4, 3}));
  EXPECT_EQ(grid.max, (Vec2{1, 6}));
  bare->setName("bare");

  IObject* track = makeGriddedObject({10, 0, 10}, 2.0f);
  track->setName("track");
  EXPECT_EQ(objectGrid::getMinMaxTrack(), "8/-2/8 12/2/12");
  grid = objectGrid::autoInitArguments(5);
  EXPECT_EQ(grid.min, (Vec2{-4, 3}));
  EXPECT_EQ(grid.max, (Vec2{12, 12}));
  EXPECT_EQ(grid.levels, 5);
  EXPECT_EQ(grid.heights, (Vec3{-2, 5, 505}));
  EXPECT_EQ(objectGrid::autoInitArguments(3).levels, 3);
  bare->release();
}

}  // namespace
}  // namespace orka::tes2::world::test
