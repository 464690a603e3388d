#pragma once
// A HUD world that answers every question plainly: no scene, every player
// alive, every object there, no entry points, no pages, texts as their keys;
// what it is told is dropped. Tests derive from it and answer what they need.
#include <cstdint>
#include <string>

#include "menus/KsHudWorld.h"
#include "menus/KsMenu.h"

namespace orka::menus::testing {

class HudWorldDouble : public ks::IHudWorld {
 public:
  bool readScene(int32_t, ks::HudLocalPlayer&, ks::HudScene&) override { return false; }
  bool findPlayer(int32_t, bool& alive) override {
    alive = true;
    return true;
  }
  bool hasEntryPoint(int32_t, int32_t, float) override { return false; }
  void cancelCall(int32_t, int32_t) override {}
  bool objectExists(int32_t) override { return true; }
  void selectSpawnGroup(int32_t) override {}
  void requestSpawn(int32_t, int32_t) override {}
  void applySpawnKit(int32_t, int32_t) override {}
  bool isInputBusy() override { return false; }
  void clearArtilleryTarget() override {}
  std::u16string lookupText(const std::string& key) override { return KsMenu::toWideString(key); }
  void addChatMessage(const std::u16string&) override {}
  void setCentreMessage(const std::u16string&) override {}
  void clearCentreMessage() override {}
  void playMenuSound(int32_t) override {}
  bool toolTipsOn() override { return false; }
  void showToolTip(int32_t, const std::string&, float) override {}
  void hideToolTip(int32_t) override {}
  void storeVehicleKeyName() override {}
  ITicketPage* ticketPage() override { return nullptr; }
  IMessagePage* messagePage() override { return nullptr; }
};

}  // namespace orka::menus::testing
