#include "menus/OptionsPageHosts.h"

#include "menus/KsMenu.h"

namespace orka::menus {

namespace {

// The process's menu host as the option pages use it.
class KsMenuOptions final : public IOptionsMenu {
 public:
  int32_t getSessionKind() override { return menu() ? menu()->sessionKind : -1; }
  bool isMovieRunning() override { return menu() && menu()->movieRunning; }
  void showErrorText(const std::string& key) override {
    if (menu()) menu()->showErrorText(key);
  }
  void playMenuOk() override {
    if (menu()) menu()->playMenuOk();
  }
  void playMenuCancel() override {
    if (menu()) menu()->playMenuCancel();
  }
  void playMenuInvalid() override {
    if (menu()) menu()->playMenuInvalid();
  }
  void playMenuHighLight() override {
    if (menu()) menu()->playMenuHighLight();
  }
  void exitProgram() override {
    if (menu()) menu()->exit();
  }
  IKsHudNode* getHudNode() override { return menu() ? menu()->getHudNode() : nullptr; }
  ChatSettings* getChatSettings() override { return menu() ? &menu()->getChatSettings() : nullptr; }
};

}  // namespace

IOptionsMenu* processOptionsMenu() {
  static KsMenuOptions options;
  return menu() ? &options : nullptr;
}

IMenuApplication* processMenuApplication() { return menu() ? menu()->getLinks().application : nullptr; }

IMenuGame* processMenuGame() { return menu() ? menu()->getLinks().game : nullptr; }

}  // namespace orka::menus
