#pragma once
// The base of the in-game HUD pages: a page with a visible flag that show and
// hide set and clear, and a per-frame update from the object the local player
// looks through (a soldier, a vehicle's control object, or none). A page that
// keeps the shared show and hide registers the flag itself as bool data named
// "Show..." so the menu file's nodes follow it. Main thread only.
#include <string>

#include "menus/MenuPage.h"
#include "menus/PageManagers.h"

namespace orka::ks {

// The shared data registration of every page (menu host's).
using menus::registerBoolData;
using menus::registerFloatData;
using menus::registerIntData;
using menus::registerStringData;
using menus::registerWstringData;
using menus::setDataWstring;
using menus::showRegisterError;

class HudPage : public virtual menus::IHudPage {
 public:
  HudPage() = default;
  ~HudPage() override = default;

  void show() override { m_visible = true; }
  void hide() override { m_visible = false; }
  // The shared update does nothing.
  void update(tes2::world::IObject* /*object*/) override {}

  bool isVisible() const override { return m_visible; }

 protected:
  // Registers m_visible as bool data under name and path; false after the
  // register error (or without a system).
  bool registerVisible(const std::string& name, const std::string& path);

  bool m_visible = false;
};

}  // namespace orka::ks
