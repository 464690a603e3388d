#include "app/AppClientFrontEnd.h"

#include "app/Setup.h"
#include "engine/core/Localization.h"
#include "menus/KsMenu.h"

namespace orka::ks {

namespace {

// The message key of a disconnect reason; other reasons share the plain one.
const char* disconnectKey(int32_t reason) {
  switch (reason) {
    case 4: return "ERROR_KICKED_FROM_SERVER";
    case 5: return "ERROR_BANNED_FROM_SERVER";
    case 10: return "ERROR_MESSAGE_DATA_DIFFERS";
    case 11: return "INFO_MESSAGE_MAP_NOT_FOUND";
    default: return "ERROR_DISCONNECT_FROM_SERVER";
  }
}

class AppClientFrontEnd final : public IClientFrontEnd {
 public:
  bool isShowing() override { return app() && app()->menuShown; }
  void showDisconnectReason(int32_t reason) override {
    if (menus::KsMenu* menu = menus::menu()) menu->showDisconnectMessage(tes2::localization().lookupWide(disconnectKey(reason)));
  }
};

}  // namespace

IClientFrontEnd& appClientFrontEnd() {
  static AppClientFrontEnd frontEnd;
  return frontEnd;
}

}  // namespace orka::ks
