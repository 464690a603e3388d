#include "menus/KsMenu.h"

#include <gtest/gtest.h>

namespace orka::menus {
namespace {

TEST(KsMenuTest, IsTheProgramsMenuWhileItLives) {
  {
    KsMenu host;
    EXPECT_EQ(menu(), &host);
  }
  EXPECT_EQ(menu(), nullptr);
}

}  // namespace
}  // namespace orka::menus
