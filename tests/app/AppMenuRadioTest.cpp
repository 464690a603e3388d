// The program's radio page: made by the in-game factory, reached by the input
// step's radio keys through the menu, told by the controls page to read its
// key names again, and its view of a program that runs no game.
#include <gtest/gtest.h>

#include <optional>

#include "app/AppMenu.h"
#include "app/Setup.h"
#include "engine/io/InputState.h"
#include "engine/menu/Tes2System.h"
#include "menus/ControlsOptionsPage.h"
#include "menus/JoinPage.h"
#include "menus/PageManagers.h"
#include "menus/RadioPage.h"

namespace orka::ks {
namespace {

// Reads no files and paints nothing.
class BlankMenuSystem final : public tes2::menu::Tes2System {
 public:
  BlankMenuSystem() : Tes2System(800, 600) {}
  glyx::IStream* openFile(const char*) override { return nullptr; }
  glyx::PictureHandle loadPicture(const char*) override { return nullptr; }
  glyx::FontHandle loadFont(const char*) override { return nullptr; }
  void unloadPictureGroup(int32_t) override {}
  void beginPaint() override {}
  void endPaint() override {}
};

class AppMenuRadio : public ::testing::Test {
 protected:
  void SetUp() override {
    menu.emplace(setup, [] { return new BlankMenuSystem; });
    menus::InGameManager* inGame = menu->host().getInGameManager();
    ASSERT_NE(inGame, nullptr);
    radio = dynamic_cast<RadioPage*>(inGame->getRadioPage());
    ASSERT_NE(radio, nullptr);
    controls = dynamic_cast<menus::ControlsOptionsPage*>(menu->host().getFrontEndManager()->getControlsPage());
    ASSERT_NE(controls, nullptr);
  }

  ks::Setup setup;
  std::optional<AppMenu> menu;
  RadioPage* radio = nullptr;
  menus::ControlsOptionsPage* controls = nullptr;
};

TEST_F(AppMenuRadio, TheRadioKeysReachTheShownPage) {
  EXPECT_NE(menu->host().getSystem()->find("Radio/ShowRadioIcons"), nullptr);
  ASSERT_TRUE(menu->isRadioMenuShown());
  menu->selectRadioEntry(8);
  EXPECT_EQ(radio->getRadioCategory(), 8);
  menu->selectRadioEntry(8);
  EXPECT_EQ(radio->getRadioCategory(), 0);
  radio->hide();
  EXPECT_FALSE(menu->isRadioMenuShown());
}

TEST_F(AppMenuRadio, TheControlsPageMarksTheKeyNamesAndTheInputStepRereadsThem) {
  tes2::io::GameInputState state{};
  menu->handleGameInput(0.01f, state);
  EXPECT_FALSE(radio->areKeysDirty());
  ASSERT_TRUE(controls->getLinks().refreshRadioPage);
  controls->getLinks().refreshRadioPage();
  EXPECT_TRUE(radio->areKeysDirty());
  menu->handleGameInput(0.01f, state);
  EXPECT_FALSE(radio->areKeysDirty());
  for (int32_t n = 1; n <= 8; ++n) EXPECT_EQ(radio->getKeyText(n - 1), controls->getInputKeyName(68 + n)) << n;
}

TEST_F(AppMenuRadio, WithoutAGameNothingIsSentOrListed) {
  SetupRadioPageHost host;
  EXPECT_FALSE(host.hasLocalPlayer());
  EXPECT_FALSE(host.isLocalPlayerAlive());
  EXPECT_FALSE(host.isLocalPlayerOnFoot());
  EXPECT_EQ(host.getControlledVehicleCategory(), -1);
  tes2::Vec3 at;
  EXPECT_FALSE(host.getControlledPosition(at));
  EXPECT_EQ(host.getGameRole(), IRadioPageHost::NoGame);
  EXPECT_TRUE(host.getControlPoints().empty());
  EXPECT_FALSE(host.isUnableToChangeTeam(nullptr));
  host.sendFromClient(1, true);
  host.sendFromServer(0, 1, true);

  // The join page's loading text holds the radio keys.
  auto* join = dynamic_cast<JoinPage*>(menu->host().getFrontEndManager()->getJoinPage());
  ASSERT_NE(join, nullptr);
  EXPECT_FALSE(host.isLoadingTextShown());
  join->setShowLoadingText(true);
  EXPECT_TRUE(host.isLoadingTextShown());
  menu->selectRadioEntry(3);
  EXPECT_EQ(radio->getRadioCategory(), 0);
  join->setShowLoadingText(false);
  menu->selectRadioEntry(3);
  EXPECT_EQ(radio->getRadioCategory(), 3);
}

}  // namespace
}  // namespace orka::ks
