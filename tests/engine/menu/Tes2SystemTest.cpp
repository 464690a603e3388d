// The GUI system on the renderer: input translation with key repeat, the font
// and picture caches, the menu cache files and the paint's state block.
#include <string>
#include <vector>

#include "engine/core/ConsoleCommand.h"
#include "engine/io/OldConsole.h"
#include "engine/menu/FontHandle.h"
#include "engine/menu/MenuModule.h"
#include "engine/menu/Picture.h"
#include "engine/menu/QuadBatch.h"
#include "engine/menu/Tes2System.h"
#include "engine/rend/IRenderView.h"
#include "engine/rend/RenderStateCache.h"
#include "glyx/IStream.h"
#include "glyx/IndexPointer.h"
#include "glyx/OStream.h"
#include "tests/engine/menu/MenuTestSupport.h"
#include "tests/engine/menu/RenderViewClass.h"

namespace orka::tes2::test {
namespace {

using menu::Tes2System;

// Records the presses and releases the input translation raises.
class InputSystem : public Tes2System {
 public:
  InputSystem() : Tes2System(800, 600) {}
  std::vector<std::string> events;

 protected:
  void raiseButtonPress(int button, int inputIndex, int repeatCount) override {
    events.push_back("press " + std::to_string(button) + " " + std::to_string(inputIndex) + " " +
                     std::to_string(repeatCount));
  }
  void raiseButtonRelease(int button, int inputIndex) override {
    events.push_back("release " + std::to_string(button) + " " + std::to_string(inputIndex));
  }
};

io::GameInputState holding(std::initializer_list<int> inputs, float value = 1.0f) {
  io::GameInputState state;
  for (int input : inputs) {
    state.inputMask |= uint64_t{1} << input;
    state.values[input] = value;
  }
  return state;
}

class Tes2SystemTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    registerRenderViewClass();
  }
  void TearDown() override {
    menu::repeatStart = 3.0f;
    menu::repeatRate = 10.0f;
    MenuTest::TearDown();
  }
  // Runs frames of 0.01 s with the state held, then one frame with it released.
  static void hold(InputSystem& system, const io::GameInputState& state, int frames, int slot = 0) {
    system.setInputState(state, slot);
    for (int i = 0; i < frames; ++i) system.update(0.01f);
    system.setInputState(io::GameInputState(), slot);
    system.update(0.01f);
  }
};

TEST_F(Tes2SystemTest, HeldButtonsRepeatAfterTheirStart) {
  InputSystem system;
  ASSERT_TRUE(system.init());
  hold(system, holding({io::c_GIDown}), 35);
  EXPECT_EQ(system.events, (std::vector<std::string>{"press 8 1 1", "press 8 1 2", "release 8 1"}));

  // Cancel and Back are both Back, each with its own timer; slot 2 reports index 3.
  system.events.clear();
  hold(system, holding({io::c_GICancel, io::c_GIBack}), 1, 2);
  EXPECT_EQ(system.events,
            (std::vector<std::string>{"press 3 3 1", "press 3 3 1", "release 3 3", "release 3 3"}));

  // Select does not repeat.
  system.events.clear();
  hold(system, holding({io::c_GIOk}), 100);
  EXPECT_EQ(system.events, (std::vector<std::string>{"press 1 1 1", "release 1 1"}));
  system.shutdown();
}

TEST_F(Tes2SystemTest, PressesNeedTheMaskBitAndAValueAboveOneHalf) {
  InputSystem system;
  ASSERT_TRUE(system.init());
  hold(system, holding({io::c_GIUp}, 0.5f), 3);
  EXPECT_TRUE(system.events.empty());
  io::GameInputState unmapped;
  unmapped.values[io::c_GIUp] = 1.0f;
  hold(system, unmapped, 3);
  EXPECT_TRUE(system.events.empty());
  system.setInputState(holding({io::c_GIUp}), 4);  // no such slot
  system.update(0.01f);
  EXPECT_TRUE(system.events.empty());
  hold(system, holding({io::c_GIUp}, 0.51f), 1);
  EXPECT_EQ(system.events, (std::vector<std::string>{"press 6 1 1", "release 6 1"}));
  system.shutdown();
}

TEST_F(Tes2SystemTest, LongFramesRunWithNoTime) {
  InputSystem system;
  ASSERT_TRUE(system.init());
  system.setInputState(holding({io::c_GIDown}), 0);
  system.update(0.01f);
  const float timer = system.getRepeatTimer(0, 5);
  EXPECT_EQ(timer, 1);
  for (int i = 0; i < 5; ++i) system.update(1.5f);
  EXPECT_EQ(system.getRepeatTimer(0, 5), timer);
  EXPECT_EQ(system.events, (std::vector<std::string>{"press 8 1 1"}));
  system.shutdown();
}

TEST_F(Tes2SystemTest, TheMenuConsoleObjectSetsTheRepeatStart) {
  IModule* module = menu::createMenuModule();
  ASSERT_TRUE(module->init());
  std::string result;
  io::getMainConsole()->execute("Menu.repeatStart 2", result, c_totalAccess);
  EXPECT_FLOAT_EQ(menu::repeatStart, 2.0f);
  io::getMainConsole()->execute("Menu.repeatRate", result, c_totalAccess);
  EXPECT_EQ(result, "10");
  module->release();

  InputSystem system;
  ASSERT_TRUE(system.init());
  system.setInputState(holding({io::c_GIRight}), 0);
  int frame = 0;
  for (; frame < 100 && system.events.size() < 2; ++frame) system.update(0.01f);
  ASSERT_EQ(system.events.size(), 2u);
  EXPECT_EQ(system.events[1], "press 7 1 2");
  EXPECT_NEAR(frame - 1, 20, 1);  // 0.2 s after the press
  system.shutdown();
}

TEST_F(Tes2SystemTest, SystemsShareFontsUntilTheLastShutsDown) {
  files->mkdir("font");
  files->write("font/Kestal.font", "Version = 1\nTexture = fonttex.tga\nCharacterHeight = 12\n0x41 0 0 8\n");
  textures->add("fonttex.tga", 64, 64, 64, 64);
  Tes2System first(800, 600), second(800, 600);
  ASSERT_TRUE(first.init());
  ASSERT_TRUE(second.init());
  auto& global = menu::globalFontCache();
  ASSERT_EQ(global.count("Kestal.font"), 1u);
  menu::FontHandle* font = global["Kestal.font"];
  EXPECT_EQ(font->count, 3);
  EXPECT_EQ(second.loadFont("Kestal.font"), font);
  EXPECT_EQ(font->count, 3);
  // The texture loaded with grey images turned into colour, the request withdrawn after.
  ASSERT_EQ(textures->requested, (std::vector<std::string>{"fonttex.tga"}));
  EXPECT_EQ(textures->overridesAtRequest[0].at(TF_L_8), TF_RGB_888);
  EXPECT_TRUE(textures->overrides.empty());

  first.shutdown();
  EXPECT_EQ(font->count, 2);
  EXPECT_STREQ(second.getFontName(nullptr), nullptr);
  EXPECT_FLOAT_EQ(second.getFontHeight(nullptr), 12);  // no font: the first of the cache
  glyx::QuadRecord record;
  EXPECT_TRUE(second.drawGlyph('A', nullptr, record));
  menu::quadBatch().vertexCount = 0;
  second.shutdown();
  EXPECT_TRUE(global.empty());
  EXPECT_EQ(second.loadFont("Missing.font"), nullptr);
  EXPECT_TRUE(second.getFontCache().empty());
}

TEST_F(Tes2SystemTest, PicturesAreFoundWithoutRegardToCaseAndGroupsUnload) {
  textures->add("Menu/Texture/Logo.tga", 128, 64, 100, 50);
  textures->add("Menu/Texture/lazy.tga", 32, 32, 32, 32);
  Tes2System system(800, 600);
  ASSERT_TRUE(system.init());
  system.pictureGroup = 4;
  auto* logo = static_cast<menu::Picture*>(system.loadPicture("Logo.tga"));
  ASSERT_NE(logo, nullptr);
  system.pictureGroup = 5;
  system.lazyPictureLoading = true;
  EXPECT_EQ(system.loadPicture("LOGO.TGA"), logo);
  EXPECT_EQ(logo->group, 4);
  EXPECT_FLOAT_EQ(system.getPictureWidth(logo), 100);
  EXPECT_FLOAT_EQ(system.getPictureHeight(logo), 50);
  EXPECT_STREQ(system.getPictureName(logo), "Logo.tga");
  auto* lazy = static_cast<menu::Picture*>(system.loadPicture("lazy.tga"));
  ASSERT_NE(lazy, nullptr);
  EXPECT_TRUE(lazy->pendingLoad);
  EXPECT_EQ(system.loadPicture(""), nullptr);
  system.lazyPictureLoading = false;
  EXPECT_EQ(system.loadPicture("missing.tga"), nullptr);

  system.unloadPictureGroup(4);
  EXPECT_EQ(logo->texture, nullptr);
  EXPECT_EQ(textures->unloaded, (std::vector<std::string>{"Menu/Texture/Logo.tga"}));
  glyx::QuadRecord record;
  system.drawPicture(logo, record);
  menu::quadBatch().flush();
  EXPECT_NE(logo->texture, nullptr);  // back on its next use
  EXPECT_EQ(logo->imageWidth, 100);
  system.shutdown();
  EXPECT_EQ(system.getPictures(), nullptr);
}

TEST_F(Tes2SystemTest, CacheFilesLiveUnderMenu) {
  files->mkdir("menu");
  Tes2System system(800, 600);
  ASSERT_TRUE(system.init());
  EXPECT_EQ(system.openFile("absent"), nullptr);
  glyx::OStream* out = system.createFile("cache");
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->write("abcdef", 6), 6);
  EXPECT_TRUE(out->seek(1));
  EXPECT_EQ(out->write("X", 1), 1);
  EXPECT_EQ(out->tell(), 2);
  system.closeFile(out);
  glyx::IStream* in = system.openFile("cache");  // "Menu/" or "menu/" alike
  ASSERT_NE(in, nullptr);
  char bytes[8] = {};
  EXPECT_EQ(in->bytesLeft(), 6);
  EXPECT_EQ(in->read(bytes, 8), 6);
  EXPECT_STREQ(bytes, "aXcdef");
  system.closeFile(in);
  // Log lines go nowhere.
  ASSERT_NE(system.getLogStream(), nullptr);
  EXPECT_EQ(system.getLogStream()->write("Glyx: Info: x\r\n", 15), 15);
  EXPECT_EQ(system.getPointer()->getClassInfo(), &glyx::DynamicIndexPointer::staticClassInfo());
  system.shutdown();
}

TEST_F(Tes2SystemTest, APaintKeepsItsStatesInsideOneBlock) {
  Tes2System system(800, 600);
  ASSERT_TRUE(system.init());
  ASSERT_NE(system.getRenderView(), nullptr);
  const uint32_t depth = RenderStateCache::getDepth();
  const size_t mark = control->calls.size();
  system.paint();
  EXPECT_EQ(RenderStateCache::getDepth(), depth);
  auto transforms = calls(mark, "SetTransform(");
  EXPECT_EQ(transforms.size(), 3u);  // view, projection, world
  EXPECT_FLOAT_EQ(system.getRenderView()->getOrthoWidth(), 800);
  EXPECT_FLOAT_EQ(system.getRenderView()->getNear() + system.getRenderView()->getFar(), 1.0f);
  system.shutdown();
}

}  // namespace
}  // namespace orka::tes2::test
