// The menu host's map and icon pictures and the map icons' heading.
#include "menus/KsMenu.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/menu/Tes2System.h"

namespace orka::menus {

namespace {

const char* const c_serverInfoPictures[] = {
    "Menu/serverInfo/serverInfo_tellun2.tga",
    "Menu/serverInfo/serverInfo_tellun1.tga",
    "Menu/serverInfo/unknown_game.tga",
};

struct PictureFolder {
  const char* folder;
  std::initializer_list<const char*> names;
};

// Everything the HUD and the in-game lists draw, loaded with the in-game menu
// so that nothing loads in the middle of play.
const PictureFolder c_hudPictures[] = {
    {"Ammo/",
     {"Icon_artillery.tga", "Icon_bazooka_64x32.tga", "Icon_bomb.tga", "Icon_bullet.tga", "Icon_cannon.tga",
      "Icon_demokit.tga", "Icon_depthcharge.tga", "Icon_grenadeallies_64x32.tga", "Icon_grenadeaxis_64x32.tga",
      "Icon_landmine_64x64.tga", "Icon_medkit_64x32.tga", "Icon_repairkit_64x32.tga", "Icon_rocket.tga",
      "Icon_torpedo.tga"}},
    {"Debriefing/classes/",
     {"bot_dead_16x16.tga", "class_assault_16x16.tga", "class_at_16x16.tga", "class_bot_assault_16x16.tga",
      "class_bot_at_16x16.tga", "class_bot_engineer_16x16.tga", "class_bot_medic_16x16.tga",
      "class_bot_scout_16x16.tga", "class_engineer_16x16.tga", "class_medic_16x16.tga", "class_scout_16x16.tga",
      "dead_16x16.tga"}},
    {"Debriefing/medals/",
     {"allied_bronze_8x8.tga", "allied_gold_8x8.tga", "allied_silver_8x8.tga", "allied_XL_bronze_32x32.tga",
      "allied_XL_gold_32x32.tga", "allied_XL_silver_32x32.tga", "axis_bronze_8x8.tga", "axis_gold_8x8.tga",
      "axis_silver_8x8.tga", "axis_XL_bronze_32x32.tga", "axis_XL_gold_32x32.tga", "axis_XL_silver_32x32.tga",
      "empty_8x8.tga"}},
    {"Weapon/",
     {"Icon_alliesKnife.tga", "Icon_axisKnife.tga", "Icon_bar1918.tga", "Icon_bazooka.tga", "Icon_binoculars.tga",
      "Icon_colt.tga", "Icon_demokit.tga", "Icon_grenadeallies.tga", "Icon_grenadeaxis.tga", "Icon_japMg.tga",
      "Icon_K98.tga", "Icon_knife.tga", "Icon_landmine.tga", "Icon_m98.tga", "Icon_m98_scope.tga",
      "Icon_medpack.tga", "Icon_mp40.tga", "Icon_no4.tga", "Icon_no4_scope.tga", "Icon_p38.tga",
      "Icon_panzerschreck.tga", "Icon_repairpack.tga", "Icon_sg44.tga", "Icon_thompson.tga", "Icon_walter.tga"}},
    {"Vehicle/",
     {"Icon_aichival.tga", "Icon_allies86.tga", "Icon_b17.tga",       "Icon_bf109.tga",     "Icon_Browning.tga",
      "Icon_ChiHa.tga",    "Icon_corsair.tga",  "Icon_defgun.tga",    "Icon_dai-hatsu.tga", "Icon_enterprise.tga",
      "Icon_flak38.tga",   "Icon_fletcher.tga", "Icon_gato.tga",      "Icon_hanomag.tga",   "Icon_hatsuzuki.tga",
      "Icon_ju87.tga",     "Icon_katyusha.tga", "Icon_kubel.tga",     "Icon_lcvp.tga",      "Icon_M10.tga",
      "Icon_m3a1.tga",     "Icon_MG42.tga",     "Icon_mustang.tga",   "Icon_panzeriv.tga",  "Icon_priest.tga",
      "Icon_princeow.tga", "Icon_sbd.tga",      "Icon_sherman.tga",   "Icon_shokaku.tga",   "Icon_spitfire.tga",
      "Icon_subVIIC.tga",  "Icon_t34.tga",      "Icon_t34_85.tga",    "Icon_tiger.tga",     "Icon_wespe.tga",
      "Icon_willy.tga",    "Icon_yak9.tga",     "Icon_yamato.tga",    "Icon_zero.tga"}},
    {"",
     {"Ammobar_empty_32x64.tga",
      "Ammobar_full_32x64.tga",
      "Ammobar_soldier_panel_64x64.tga",
      "Ammobar_vehicle_panel_64x64.tga",
      "Healthbar_empty_32x64.tga",
      "Healthbar_empty_assault_64x64.tga",
      "Healthbar_empty_at_64x64.tga",
      "Healthbar_empty_engineer_64x64.tga",
      "Healthbar_empty_medic_64x64.tga",
      "Healthbar_empty_scout_64x64.tga",
      "Healthbar_full_assault_64x64.tga",
      "Healthbar_full_at_64x64.tga",
      "Healthbar_full_engineer_64x64.tga",
      "Healthbar_full_medic_64x64.tga",
      "Healthbar_full_scout_64x64.tga",
      "Heatbar_empty_32x64.tga",
      "Heatbar_full_32x64.tga",
      "Magbar_Bar_empty_32x64.tga",
      "Magbar_Bar_full_32x64.tga",
      "Magbar_Pistol_empty_32x64.tga",
      "Magbar_Pistol_full_32x64.tga",
      "Magbar_Rifle_empty_32x64.tga",
      "Magbar_Rifle_full_32x64.tga",
      "Magbar_Sg44_empty_32x64.tga",
      "Magbar_Sg44_full_32x64.tga",
      "Magbar_SMG_empty_32x64.tga",
      "Magbar_SMG_full_32x64.tga",
      "Medicbar_empty_32x64.tga",
      "Medicbar_full_32x64.tga",
      "ReloadTimebar_empty_32x64.tga",
      "ReloadTimebar_full_32x64.tga",
      "Staminabar_empty_64x32.tga",
      "Staminabar_full_64x32.tga",
      "Vehicle_healthbar_empty_32x64.tga",
      "Vehicle_healthbar_full_32x64.tga",
      "baseflag_conp_brit.tga",
      "baseflag_conp_ger.tga",
      "baseflag_conp_jp.tga",
      "baseflag_conp_rus.tga",
      "baseflag_conp_us.tga",
      "conp_brit.tga",
      "conp_ger.tga",
      "conp_jp.tga",
      "conp_neutral.tga",
      "conp_rus.tga",
      "conp_us.tga",
      "flag_brit.tga",
      "flag_ger.tga",
      "flag_jp.tga",
      "flag_rus.tga",
      "flag_us.tga",
      "flag_ticket_brit.tga",
      "flag_ticket_ger.tga",
      "flag_ticket_jp.tga",
      "flag_ticket_rus.tga",
      "flag_ticket_us.tga",
      "Icon_vehicledot_empty.tga",
      "Icon_vehicledot_enemy.tga",
      "Icon_vehicledot_friend.tga",
      "Icon_vehicledot_local.tga"}},
    {"Menu/serverinfo/",
     {"menu_icon_password_16x16.tga", "menu_icon_dedicated_16x16.tga", "menu_icon_dedicated_green_16x16.tga",
      "menu_icon_dedicated_yellow_16x16.tga", "menu_icon_dedicated_red_16x16.tga", "menu_icon_player_16x16.dds",
      "menu_icon_linux_16x16.tga", "menu_icon_linux_green_16x16.tga", "menu_icon_linux_yellow_16x16.tga",
      "menu_icon_linux_red_16x16.tga"}},
    {"Kits/",
     {"Icon_antitank_allies_selected.tga", "Icon_antitank_axis_selected.tga", "Icon_assault_allies_selected.tga",
      "Icon_assault_axis_selected.tga", "Icon_engineer_allies_selected.tga", "Icon_engineer_axis_selected.tga",
      "Icon_medic_allies_selected.tga", "Icon_medic_axis_selected.tga", "Icon_scout_allies_selected.tga",
      "Icon_scout_axis_selected.tga"}},
    {"", {"empty.tga", "hk.tga"}},
};

}  // namespace

tes2::menu::Tes2System* KsMenu::swapSystem(tes2::menu::Tes2System* system) {
  std::swap(system, m_system);
  return system;
}

std::unique_ptr<IKsHudNode> KsMenu::swapHudNode(std::unique_ptr<IKsHudNode> node) {
  m_hudNode.swap(node);
  return node;
}

void KsMenu::loadServerInfoPictures() {
  // A dedicated server without graphics keeps no pictures.
  if (!m_system || !m_links.application || !m_links.application->hasRenderer()) return;
  for (const char* name : c_serverInfoPictures) m_system->loadPicture(name);
}

void KsMenu::preloadHudTextures() {
  if (!m_system || !m_links.application || !m_links.application->hasRenderer()) return;
  std::string name;
  for (const PictureFolder& folder : c_hudPictures) {
    for (const char* picture : folder.names) {
      name = folder.folder;
      name += picture;
      m_system->loadPicture(name.c_str());
    }
  }
}

void KsMenu::setInGameMap() {
  if (!m_system || !m_hudNode || !m_links.game) return;
  // Picture names are relative to "Menu/Texture/"; the level folder is relative to the game's root.
  m_hudNode->setMapPicture(*m_system, "../../" + m_links.game->getCurrentLevelFolder() + "Textures/InGameMap.tga");
}

float KsMenu::headingAngle(const tes2::Vec3& a, const tes2::Vec3& b) {
  constexpr float halfPi = 1.5707964f;
  constexpr float pi = 3.1415927f;
  const float dx = std::fabs(a.x - b.x);
  const float dz = std::fabs(a.z - b.z);
  const bool left = b.x < a.x, right = b.x > a.x;
  const bool ahead = b.z > a.z, behind = b.z < a.z;
  float angle = 0.0f;
  if (dz != 0.0f) {
    if ((left && ahead) || (right && behind)) {
      angle = std::atan(dz / dx);
    } else {
      angle = std::atan(dx / dz);
    }
  }
  if (left && ahead) return angle;
  if (right && ahead) return angle + halfPi;
  if (right && behind) return angle + pi;
  return angle + (pi + halfPi);
}

}  // namespace orka::menus
