// The widget classes in menu files: created by their names, and what their
// fields do when a file is read (colours ready to draw, the movie name moved
// into the running mod's folder).
#include <gtest/gtest.h>

#include "glyx/StringData.h"
#include "menus/GameGuiClasses.h"
#include "menus/KsColorNodes.h"
#include "menus/KsFillNodes.h"
#include "menus/KsPictureNodes.h"
#include "menus/ModFolder.h"
#include "tests/menus/WidgetTestSupport.h"

namespace orka::glyx::testing {
namespace {

TEST(WidgetMenuFiles, EveryClassIsCreatedByItsName) {
  registerGameWidgetClasses();
  for (const char* name :
       {"orka::glyx::KsButtonNode", "orka::glyx::KsSelectButtonNode", "orka::glyx::KsNavigationButtonNode",
        "orka::glyx::KsVariablePictureNode", "orka::glyx::KsTransformNode", "orka::glyx::KsTransformNodeSize",
        "orka::glyx::KsAnimationNode", "orka::glyx::KsBinkNode", "orka::glyx::KsCrosshairNode",
        "orka::glyx::KsPictureFillNode", "orka::glyx::KsVariablePictureFillNode",
        "orka::glyx::KsVariablePictureFillNode2", "orka::glyx::KsScrollPictureNode",
        "orka::glyx::KsVariableTimeoutActionNode", "orka::glyx::KsVariableTimeoutActionNode2",
        "orka::glyx::KsOccupiedVehicleNode", "orka::glyx::KsOccupiedVehicleData", "orka::glyx::KsColorData",
        "orka::glyx::KsColorFillNode", "orka::glyx::KsGaugeNode", "orka::glyx::KsRectangle"}) {
    Object* object = createByClassName(name);
    ASSERT_NE(object, nullptr) << name;
    EXPECT_STREQ(object->getClassInfo()->getFullName(), name);
    object->deleteObject();
  }
}

TEST(WidgetMenuFiles, ReadColoursDrawAtOnceAndTheMovieMovesIntoTheModFolder) {
  setModFolderSource([]() -> std::string { return "mods/Test/"; });
  WidgetSystem system;
  auto* colour = new KsColorData;
  colour->red = 0.5f;
  auto* outline = new KsColorData;
  auto* cross = new KsCrosshairNode;
  cross->radius = new FloatData;
  cross->thickness = new FloatData;
  cross->outlineThickness = new FloatData;
  cross->deviation = new FloatData;
  cross->colour = colour;
  cross->outline = outline;
  auto* movie = new KsBinkNode;
  movie->movie = new StringData("Movies/intro", nullptr);
  movie->fadeTime = 2;
  cross->setLink(0, movie);
  auto* root = new NameNode;
  root->setName("Root");
  root->setLink(0, cross);
  system.registerObject(root, "Menus");
  ASSERT_TRUE(system.saveNamedObjects()) << system.logText();

  WidgetSystem fresh;
  fresh.files = system.files;
  ASSERT_TRUE(fresh.load("Menus/Root")) << fresh.logText();
  auto* loadedCross = dynamic_cast<KsCrosshairNode*>(fresh.getRoot()->getNext());
  ASSERT_NE(loadedCross, nullptr);
  const auto& drawn = fresh.paintNode(*loadedCross, {0, 0, 40, 40, 0});
  ASSERT_EQ(drawn.size(), 8u);
  EXPECT_EQ(drawn[0].quad.corners[0].red, 0.5f);

  auto* loadedMovie = dynamic_cast<KsBinkNode*>(loadedCross->getNext());
  ASSERT_NE(loadedMovie, nullptr);
  EXPECT_EQ(loadedMovie->fadeTime, 2);
  ASSERT_NE(loadedMovie->movie, nullptr);
  char name[128];
  loadedMovie->movie->getText(fresh, name, sizeof name);
  EXPECT_STREQ(name, "../../mods/Test/Movies/intro");
  setModFolderSource(nullptr);
}

}  // namespace
}  // namespace orka::glyx::testing
