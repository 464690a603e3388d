// The name tags over other players' heads.
#include "app/NameTagDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Mat4.h"
#include "engine/io/IoClock.h"
#include "engine/menu/fx/DisplayFont.h"
#include "engine/rend/IRenderView.h"
#include "engine/rend/IRenderer.h"

namespace orka::ks {

using tes2::Vec3;

namespace {

constexpr float c_pi = 3.14159265358979f;
constexpr float c_visibilityFadePerSecond = 2.0f;
constexpr float c_aimFadePerSecond = 0.1f;
constexpr int32_t c_medicKit = 3;
constexpr int32_t c_engineerKit = 4;

float clampArgument(float x) { return std::clamp(x, -1000.0f, 1000.0f); }

// 1 at distance 0, 0 at the full distance.
float falloff(float x) { return std::cos(clampArgument(x * c_pi * 0.5f)); }

int32_t toAlpha(float value) { return static_cast<int32_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f); }

float reciprocal(float value) { return value != 0.0f ? 1.0f / value : 0.0f; }

uint32_t channel(uint32_t colour, int shift) { return (colour >> shift) & 0xFF; }

// Between the pale colour (s = 0) and c (s = 1), once a second.
uint32_t blink(uint32_t c, uint32_t paleRed, uint32_t paleGreen, uint32_t paleBlue) {
  const double now = tes2::io::getSystemTime();
  const float fraction = static_cast<float>(now - std::floor(now));
  const float s = (std::sin(clampArgument(fraction * 6.283f)) + 1.0f) * 0.5f;
  const auto mix = [s](uint32_t pale, uint32_t own) {
    return static_cast<uint32_t>(std::clamp(static_cast<float>(pale) * (1.0f - s) + s * static_cast<float>(own), 0.0f,
                                            255.0f));
  };
  return mix(paleRed, channel(c, 16)) << 16 | mix(paleGreen, channel(c, 8)) << 8 | mix(paleBlue, channel(c, 0));
}

}  // namespace

uint32_t nameTagTeamColor(int32_t team) {
  static constexpr uint32_t c_colours[3] = {0x000000, 0xFF2828, 0x1030FF};
  const int32_t index = ((team % 3) + 3) % 3;
  return c_colours[index];
}

bool projectToScreen(const Vec3& p, tes2::IRenderView* view, float width, float height, float& x, float& y) {
  if (!view) return false;
  const tes2::Mat4& camera = view->getCameraMatrix();
  const Vec3 v = p - camera.row(3);
  // The camera's rows are its axes: their dot products give view space.
  const Vec3 local(dot(v, camera.row(0)), dot(v, camera.row(1)), dot(v, camera.row(2)));
  const Vec3 projected = view->getProjectionMatrix().transformPoint(local);
  if (!(projected.z > 0.0f)) return false;
  x = width * 0.5f + (projected.x / projected.z) * width * 0.5f;
  y = height * 0.5f - (projected.y / projected.z) * height * 0.5f;
  return std::isfinite(x) && std::isfinite(y);
}

NameTagDrawer::NameTagDrawer(float friendDistance, float enemyDistance) { setDistances(friendDistance, enemyDistance); }

void NameTagDrawer::setDistances(float friendDist, float enemyDist) {
  friendDistance = friendDist;
  invFriendDistance = reciprocal(friendDist);
  enemyDistance = enemyDist;
  invEnemyDistance = reciprocal(enemyDist);
}

void NameTagDrawer::update(float frameTime) {
  if (!world || !world->hasPlayers()) return;
  accumulatedTime += frameTime;
  if (!updatePending) return;
  INameTagPlayer* local = world->localPlayer();
  for (INameTagPlayer* player : world->players()) {
    if (!player || player == local) continue;
    float& visibility = player->nameTagVisibility();
    visibility = std::max(0.0f, visibility - accumulatedTime * c_visibilityFadePerSecond);
    float& aim = player->nameTagAim();
    aim = std::max(0.0f, aim - accumulatedTime * c_aimFadePerSecond);
  }
  checkAim();
  updatePending = false;
  accumulatedTime = 0.0f;
}

void NameTagDrawer::checkAim() {
  if (!world || !world->localPlayer()) return;
  tes2::IRenderView* view = world->localView();
  if (!view) return;
  const tes2::Mat4& camera = view->getCameraMatrix();
  m_aimed.clear();
  world->aimedPlayers(camera.row(3), camera.row(2) * enemyDistance, m_aimed);
  for (INameTagPlayer* player : m_aimed) {
    if (!player) continue;
    float& aim = player->nameTagAim();
    aim = std::min(1.0f, aim + accumulatedTime);
  }
}

bool NameTagDrawer::screenSize(float& width, float& height) const {
  if (screenWidth > 0.0f && screenHeight > 0.0f) {
    width = screenWidth;
    height = screenHeight;
    return true;
  }
  const tes2::DisplayMode* mode = tes2::gRenderer ? tes2::gRenderer->getDisplayMode() : nullptr;
  if (!mode) return false;
  width = static_cast<float>(mode->width);
  height = static_cast<float>(mode->height);
  return true;
}

int32_t NameTagDrawer::labelAlpha(INameTagPlayer* player, float d, bool sameTeam) {
  if (player->tagged()) return 255;
  if (d > enemyDistance) return -1;
  const float threshold = d * invEnemyDistance * 0.1f;
  if (player->nameTagAim() > threshold) {
    player->nameTagAim() = threshold;
    player->nameTagVisibility() = 1.0f;
  }
  const float v = player->nameTagVisibility();
  const int32_t enemyAlpha = toAlpha(falloff(d * invEnemyDistance) * v);
  if (!sameTeam) return v == 0.0f ? -1 : enemyAlpha;
  if (v == 0.0f) return d > friendDistance ? -1 : toAlpha(falloff(d * invFriendDistance));
  if (d > friendDistance) return enemyAlpha;
  return std::max(toAlpha(falloff(d * invFriendDistance)), enemyAlpha);
}

std::string NameTagDrawer::labelText(INameTagPlayer* player, INameTagPlayer* local, bool sameTeam) {
  char text[300];
  if (sameTeam && local && local->ownObjectIsSoldier()) {
    const int32_t kit = world->chosenKit();
    const bool soldier = player->controlIsSoldier();
    if ((soldier && kit == c_medicKit) || (!soldier && kit == c_engineerKit)) {
      const int32_t percent = soldier ? player->healthPercent() : player->vehiclePercent();
      std::snprintf(text, sizeof text, "[%s] (%d%c)", player->name().c_str(), percent, '%');
      return text;
    }
  }
  std::snprintf(text, sizeof text, "[%s]", player->name().c_str());
  return text;
}

void NameTagDrawer::drawLabel(tes2::fx::IFont* font, float x, float y, const std::string& text, uint32_t argb) {
  const float width = static_cast<float>(font->getTextWidth(text.c_str()));
  // A label that would cover one drawn before it this frame (soldiers side
  // by side, or one behind another) goes up a line at a time, a few at most:
  // overprinted names read as none.
  const float lineHeight = static_cast<float>(std::max(font->getHeight(), 1)) + 1.0f;
  const auto covers = [&](const PlacedLabel& other) {
    return x - width * 0.5f < other.right && other.left < x + width * 0.5f && y < other.bottom &&
           other.top < y + lineHeight;
  };
  for (int step = 0; step < 6 && std::any_of(m_placed.begin(), m_placed.end(), covers); ++step) y -= lineHeight;
  m_placed.push_back({x - width * 0.5f, y, x + width * 0.5f, y + lineHeight});
  const uint32_t saved = font->getColour();
  font->setColour(argb);
  font->drawText(std::trunc(x - width * 0.5f), std::trunc(y), text.c_str());
  font->setColour(saved);
  if (m_lastLabels.size() < 64) m_lastLabels.push_back(text);
}

void NameTagDrawer::draw(INameTagPlayer* localPlayer, tes2::fx::IFont* font, tes2::IRenderView* view) {
  if (!world || !world->hasPlayers()) return;
  updatePending = true;
  float width = 0, height = 0;
  if (!font || !view || !screenSize(width, height)) return;
  m_lastLabels.clear();
  m_placed.clear();
  const Vec3 camera = view->getCameraMatrix().row(3);
  const int32_t localTeam = localPlayer ? localPlayer->team() : -1;
  float x = 0, y = 0;

  if (showAllVehicleNameTags) {
    m_controlLabels.clear();
    world->controlObjectLabels(m_controlLabels);
    for (auto& [player, anchor] : m_controlLabels) {
      if (!player || !projectToScreen(anchor, view, width, height, x, y)) continue;
      drawLabel(font, x, y, "[" + player->name() + "]", 0xFF000000u | nameTagTeamColor(player->team()));
    }
    return;
  }

  // Nearest first: his label keeps its place over his soldier, farther ones give way.
  m_pending.clear();
  for (INameTagPlayer* player : world->players()) {
    if (!player || player == localPlayer || !player->alive()) continue;
    Vec3 position, anchor;
    if (!player->controlPlacement(position, anchor)) continue;
    const bool sameTeam = player->team() == localTeam;
    const float distance = std::sqrt((position - camera).lengthSquared());
    const int32_t alpha = labelAlpha(player, distance, sameTeam);
    if (alpha < 0) continue;
    if (!projectToScreen(anchor, view, width, height, x, y)) continue;

    uint32_t c = nameTagTeamColor(player->team());
    if (player->tagged()) {
      c = blink(c, 255, 255, 127);
    } else if (player->medicRequested() || player->repairRequested()) {
      c = blink(c, 255, 255, 255);
    }
    if (sameTeam && world->isBuddy(player->name())) c = c_buddyColor;
    m_pending.push_back({distance, x, y, labelText(player, localPlayer, sameTeam), static_cast<uint32_t>(alpha) << 24 | c});
  }
  std::stable_sort(m_pending.begin(), m_pending.end(),
                   [](const PendingLabel& a, const PendingLabel& b) { return a.distance < b.distance; });
  for (const PendingLabel& label : m_pending) drawLabel(font, label.x, label.y, label.text, label.argb);
}

}  // namespace orka::ks
