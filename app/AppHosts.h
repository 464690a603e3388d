#pragma once
// What start-up needs of the menus and the editor tools, which are built
// elsewhere: each installs its object here. Without one, start-up goes on
// without a menu and with tools that only keep their names.
#include <string>
#include <vector>

namespace orka::tes2::fx {
class IFont;
}

namespace orka::ks {

class IKsMenu {
 public:
  virtual ~IKsMenu() = default;
  virtual bool getFullscreenMap() = 0;
  virtual void toggleFullscreenMap() = 0;
  virtual void toggleDebugMap() = 0;
  // The mod chosen in the menu; "" when none.
  virtual std::string getActiveModName() { return {}; }
  // The sound options' "LocalizedDialog" switch.
  virtual bool getLocalizedDialog() { return false; }
  // The loading page: progress in percent and the seconds since the previous loading frame.
  virtual void setLoadingProgress(float /*percent*/, float /*seconds*/) {}
  // Paints the current pages (the loading screen uses it too).
  virtual void paintPages(tes2::fx::IFont* /*font*/) {}
  // The sound options page's volume percentage (0..100), for movies.
  virtual float getVolumePercent() { return 100.0f; }
};
// Makes the menu at the end of start-up; null when none can be made.
using MenuFactory = IKsMenu* (*)();
void setMenuFactory(MenuFactory factory);
IKsMenu* createMenu();

class IToolHandler {
 public:
  virtual ~IToolHandler() = default;
  // Creates the tool by class name and appends it inactive; false when it cannot be made.
  virtual bool addTool(const std::string& className) = 0;
};
// The installed tool handler; a stand-in that keeps the names when none is installed.
IToolHandler& toolHandler();
// Null restores the stand-in.
void setToolHandler(IToolHandler* handler);
// The names the stand-in was given, in order.
const std::vector<std::string>& standInToolNames();

}  // namespace orka::ks
