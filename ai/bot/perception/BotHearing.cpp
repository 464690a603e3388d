// What a bot hears: weapons fired in the last seconds and moving objects
// within their noise radius, by chance that falls with the distance. A heard
// object keeps its record while the noise goes on, turns not heard when it
// stops and is forgotten 30 s later. A bot that fired lately hears nothing new.
#include <algorithm>
#include <cmath>

#include "ai/bot/world/AIObjectViews.h"
#include "ai/bot/core/AIEnumerations.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/world/AIWeaponObject.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/core/CheckAllocation.h"
#include "ai/bot/world/InformationParts.h"
#include "ai/bot/world/ObjectKindParts.h"

namespace orka::ks::ai {

namespace {

constexpr float c_shotDeafness = 3.0f;   // after a shot of its own, and how long a shot is heard
constexpr float c_forgetSilence = 30.0f;
constexpr float c_certainty = 0.5f;



AIMobilePlugIn* mobilePlugInOf(const AIObjectInformation& info) {
  AIObjectAdapter* object = info.getAIObject();
  auto* part = object ? mobileObjectPartOf(object->getPart(AITemplate::c_mobile)) : nullptr;
  return part ? &part->getPlugIn() : nullptr;
}

// Heard when the draw beats the miss chance, which grows from far at the
// source to near at the edge of the radius.
bool heardAt(float x, float nearMiss, float farMiss, float deafness) {
  const float miss = ((1.0f - x) * farMiss + x * nearMiss) * (1.0f - deafness);
  return hearingRandom().nextUnit() > miss;
}

}  // namespace

tes2::Random& hearingRandom() {
  static tes2::Random s_random(int32_t(0x759dc150u & 0x7fffffffu));
  return s_random;
}

bool Bot::canHear(AIObjectHandle /*handle*/, AIObjectInformation* info) {
  AIObjectInformation* listener = resolveAIObject(getEquipment());
  if (!info || !listener || !listener->getAIObject() || !info->getAIObject()) return false;
  const float dist =
      std::sqrt((info->getAIObject()->getPosition() - listener->getAIObject()->getPosition()).lengthSquared());

  float nearMiss = 0.15f, farMiss = 0.01f, deafness = 0.0f;
  if (auto* mobile = mobilePartOf(listener->getPart(2))) {
    if (AIMobilePlugIn* plugIn = mobilePlugInOf(*listener)) {
      nearMiss = plugIn->hearingProbability[0];
      farMiss = plugIn->hearingProbability[1];
      // A plug-in without a top speed counts no speed at all.
      const float ratio = plugIn->maxSpeed > 0.0f ? mobile->getSpeed() / plugIn->maxSpeed : 0.0f;
      deafness = std::max(ratio, 1.0f);
    }
  }

  if (auto* armament = armamentPartOf(info->getPart(4))) {
    AIWeaponData* weapon = armament->getWeapon(armament->getCurrentWeaponIndex());
    if (weapon && aiNow() - weapon->getLastUseTime() < c_shotDeafness) {
      const float radius = weapon->getTemplate().soundSphereRadius;
      if (radius > 0.0f && dist <= radius && heardAt(dist / radius, nearMiss, farMiss, deafness)) return true;
    }
  }
  auto* motor = mobilePartOf(info->getPart(2));
  if (!motor) return false;
  const AIObjectAdapter::AIPose pose = info->getAIObject()->getPose();
  if (info->hasType(ITSoldier) &&
      (pose == AIObjectAdapter::c_poseCrouching || pose == AIObjectAdapter::c_poseLying))
    return false;
  const float radius = motor->getSoundSphereRadius();
  if (!(radius > 0.0f) || dist > radius) return false;
  return heardAt(dist / radius, nearMiss, farMiss, deafness);
}

void Bot::hear(AIObjectHandle handle) {
  const float now = aiNow();
  if (now - m_lastShotRequestTime < c_shotDeafness) return;
  AIObjectInformation* info = resolveAIObject(handle);
  if (!info || !info->getPart(2)) return;
  const auto [entry, added] = m_hearingMemHelperMap.emplace(handle, m_hearingMemCheckQueue.end());
  if (!added) return;
  HearingRecord* record = canHear(handle, info) ? checkAllocation(new (std::nothrow) HearingRecord()) : nullptr;
  if (!record) {
    m_hearingMemHelperMap.erase(entry);
    return;
  }
  record->handle = handle;
  record->position = info->getAIObject()->getPosition();
  record->heard = true;
  record->time = now;
  info->raiseCertainty(now, c_certainty);
  entry->second = m_hearingMemCheckQueue.emplace(m_hearingMemCheckQueue.end(), now, record);
}

void Bot::updateHearingMemory(const double* budget) {
  const double deadline = aiRealNow() + *budget;
  const float now = aiNow();
  const bool recentShot = now - m_lastShotRequestTime < c_shotDeafness;
  // A record put back at the end waits for the next call.
  for (size_t n = m_hearingMemCheckQueue.size(); n > 0 && aiRealNow() < deadline; --n) {
    HearingRecord* record = m_hearingMemCheckQueue.front().second;
    m_hearingMemCheckQueue.pop_front();
    AIObjectInformation* info = resolveAIObject(record->handle);
    bool keep = true;
    if (!info) {
      keep = false;
    } else if (!recentShot && canHear(record->handle, info)) {
      record->heard = true;
      record->time = now;
      if (info->getAIObject()) record->position = info->getAIObject()->getPosition();
      info->raiseCertainty(now, c_certainty);
    } else if (!record->heard) {
      keep = now - record->time <= c_forgetSilence;
    } else {
      record->heard = false;
      record->time = now;
    }
    if (!keep) {
      m_hearingMemHelperMap.erase(record->handle);
      delete record;
      continue;
    }
    m_hearingMemHelperMap[record->handle] = m_hearingMemCheckQueue.emplace(m_hearingMemCheckQueue.end(), now, record);
  }
  m_heardRecords.clear();
  for (const auto& entry : m_hearingMemCheckQueue) m_heardRecords.push_back(entry.second);
}

void Bot::clearHearing() {
  for (const auto& entry : m_hearingMemCheckQueue) delete entry.second;
  m_hearingMemCheckQueue.clear();
  m_hearingMemHelperMap.clear();
  m_heardRecords.clear();
}

}  // namespace orka::ks::ai
