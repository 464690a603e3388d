#include <gtest/gtest.h>

#include "engine/core/ConsoleDictionary.h"
#include "engine/rend/IRenderView.h"
#include "engine/rend/IWindow.h"
#include "engine/rend/RendModule.h"
#include "engine/rend/Win32Window.h"

namespace orka::tes2 {
namespace {

TEST(RendModuleTest, ClassesAreCreatedThroughTheRegistry) {
  IClassManager* registry = createClassManager();
  IModule* rend = createRendModule();
  IModule* window = createWindowModule();
  registry->registerModule(rend);
  registry->registerModule(window);
  IBase* view = registry->createInstanceByName("orka.tes2.rend.RenderView.Standard", IID_IRenderView, nullptr);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->queryInterface(12345), nullptr);
  view->release();
  EXPECT_EQ(registry->createInstance(CLSID_RenderView, IID_IWindow, nullptr), nullptr);  // no such interface
  IBase* outer = registry->createInstance(CLSID_RenderView, IID_IRenderView, nullptr);
  EXPECT_EQ(registry->createInstance(CLSID_RenderView, IID_IRenderView, outer), nullptr);  // no aggregation
  outer->release();
  IBase* w = registry->createInstance(CLSID_Win32Window, IID_IWindowAlt, nullptr);
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(static_cast<IWindow*>(w)->isCreated());
  EXPECT_TRUE(static_cast<IWindow*>(w)->isShown());
  w->release();
  EXPECT_TRUE(rend->init());
  EXPECT_TRUE(rend->shutdown());
  registry->unregisterModule(window);
  registry->unregisterModule(rend);
  rend->release();
  window->release();
  registry->release();
}

TEST(RendModuleTest, MathModuleNamesTheVectorTypes) {
  IModule* math = createMathModule();
  EXPECT_TRUE(math->init());
  EXPECT_TRUE(math->init());  // the names stay as they were
  EXPECT_EQ(consoleDictionary().getDisplayTypeName("Vec3"), "vec3");
  EXPECT_EQ(consoleDictionary().getDisplayTypeName("Vec4"), "vec4");
  EXPECT_TRUE(math->shutdown());
  math->release();
}

}  // namespace
}  // namespace orka::tes2
