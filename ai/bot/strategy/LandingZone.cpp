#include "ai/bot/strategy/LandingZone.h"

#include <locale>
#include <new>
#include <sstream>

#include "ai/bot/core/CheckAllocation.h"

namespace orka::ks::ai {

void LandingZoneManager::clear() {
  // The index goes with the zones: it must never lead to a destroyed one.
  m_zonesByName.clear();
  m_zones.clear();
  m_activeZone = nullptr;
  m_noZoneText = "No valid zone is active";
}

LandingZone* LandingZoneManager::createLandingZone(const std::string& name, const tes2::Pos2& minCorner,
                                                   const tes2::Pos2& maxCorner, LandingZoneDirection direction) {
  const int32_t index = int32_t(m_zones.size());
  LandingZone* zone =
      checkAllocation(new (std::nothrow) LandingZone(name, index, minCorner, maxCorner, direction));
  m_activeZone = zone;
  // A zone that could not be made is not listed: the next one takes its index.
  if (!zone) return nullptr;
  m_zones.emplace_back(zone);
  // A duplicate name leaves the earlier entry in place.
  m_zonesByName.emplace(name, zone);
  return zone;
}

std::string LandingZoneManager::activateZone(const std::string& name) {
  m_activeZone = findZone(name);
  return m_activeZone ? m_activeZone->name : m_noZoneText;
}

std::string LandingZoneManager::getActiveZoneName() const {
  return m_activeZone ? m_activeZone->name : m_noZoneText;
}

LandingZone* LandingZoneManager::findZone(const std::string& name) const {
  auto it = m_zonesByName.find(name);
  return it == m_zonesByName.end() ? nullptr : it->second;
}

bool LandingZoneManager::isInAnyZone(const tes2::Vec3& position) const {
  for (const auto& zone : m_zones)
    if (zone && zone->contains(position)) return true;
  return false;
}

bool LandingZoneManager::isAtAnyBeach(const tes2::Vec3& position) const {
  for (const auto& zone : m_zones)
    if (zone && zone->atBeach(position, c_beachReach)) return true;
  return false;
}

std::string LandingZoneManager::listZones() const {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  for (const auto& zone : m_zones) {
    if (!zone) continue;
    out << zone->name << ' ' << zone->xMin << '/' << zone->zMin << ' ' << zone->xMax << '/' << zone->zMax << ' '
        << int32_t(zone->beachDirection) << '\n';
  }
  return out.str();
}

LandingZoneManager& getLandingZoneManager() {
  static LandingZoneManager s_manager;
  return s_manager;
}

}  // namespace orka::ks::ai
