#pragma once
// What the debug views draw of a strategic area: its rectangle, links and
// zones, and the figures its label shows. The strategic AI keeps them current.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ai/bot/world/MapPos.h"

namespace orka::ks::ai {

class LandingZone;
class StrategicArea;

struct StrategicAreaView {
  float centreX = 0.0f;
  float centreZ = 0.0f;
  float halfExtentX = 0.0f;
  float halfExtentZ = 0.0f;
  float radius = 0.0f;
  // The area's own map position; x of -1 when it has none.
  MapPos mapPosition{-1, 0, -1};
  bool showLinks = false;
  std::vector<const StrategicArea*> links;
  std::vector<const LandingZone*> landingZones;
  int32_t category = -1;  // index into the manager's categories
  bool controlPoint = false;
  std::array<float, 2> temperature{};
  bool acceptsAll = true;
  std::vector<std::string> acceptedTypes;
  // Per side: P, A, D and Ass counts, then the strength.
  std::array<std::array<int32_t, 4>, 2> counts{};
  std::array<float, 2> strength{};
};

}  // namespace orka::ks::ai
