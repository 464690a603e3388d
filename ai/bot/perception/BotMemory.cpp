// What a bot remembers of the objects it saw: one record per object, re-checked
// in turn against the bot's view and forgotten when its object is gone, turns
// to the bot's side or stays out of sight too long; the lists of known enemies
// and side-less objects; and the danger levels from the notes other parts of
// the AI hand the bot.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "ai/bot/world/AIObjectViews.h"
#include "ai/bot/core/AIEnumerations.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/world/AIWorld.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/core/CheckAllocation.h"
#include "ai/bot/perception/DangerNote.h"
#include "ai/bot/core/IBotManager.h"
#include "ai/bot/world/InformationParts.h"
#include "engine/core/Debug.h"
#include "engine/world/ObjectFlags.h"

namespace orka::ks::ai {

namespace {

constexpr float c_forgetLostAfter = 60.0f;
constexpr float c_lyingOffset = 0.7f;
constexpr int c_dangerKinds = 6;



// The kind the bot's own Physical plug-in gives; -1 without one.
int32_t ownKindOf(AIObjectInformation* own) {
  if (!own || !own->getPart(0)) return -1;
  AIObjectAdapter* object = own->getAIObject();
  AITemplate* aiTemplate = object ? object->getAITemplate() : nullptr;
  auto* physical =
      aiTemplate ? dynamic_cast<AIPhysicalPlugIn*>(aiTemplate->getPlugIn(AITemplate::c_physical)) : nullptr;
  return physical ? std::clamp(physical->strengthType, 0, c_dangerKinds - 1) : 0;
}

float damped(const DangerNote& note, int kind, float now) {
  return note.values[kind] / ((now - note.time) * note.decay + 1.0f);
}

}  // namespace

SensedInfoHolder makeSensedInfo() { return SensedInfoHolder(checkAllocation(new (std::nothrow) SensedInfo())); }

SensedInfo* Bot::findSensedInfo(AIObjectHandle handle) const {
  const auto it = m_sensedInfoByHandle.find(handle);
  return it == m_sensedInfoByHandle.end() ? nullptr : it->second->second.get();
}

void Bot::addShotsAt(AIObjectHandle object, int32_t amount) {
  if (SensedInfo* info = findSensedInfo(object)) info->shotCount += amount;
}

void Bot::addPendingNote(DangerNote* note, int32_t key) {
  if (note) m_pendingNotes.emplace_back(note, key);
}

bool Bot::getLatestNoteTime(int32_t key, float* time) const {
  const auto it = m_latestNoteByKey.find(key);
  if (it == m_latestNoteByKey.end()) {
    *time = -1000.0f;
    return false;
  }
  *time = it->second->time;
  return true;
}

void Bot::addSensedObject(AIObjectHandle handle, const tes2::Vec3* localPoint, int32_t sensePointIndex,
                          AIObjectInformation* info) {
  if (!info) return;
  const float now = aiNow();
  info->update(now);
  AIObjectAdapter* object = info->getAIObject();
  if (object) {
    int32_t cursor = 0;
    for (AIObjectAdapter* part = object->firstSecondary(cursor); part; part = object->nextSecondary(cursor)) {
      AIObjectInformation* partInfo = resolveAIObject(part->getInformationHandle(getSide()));
      if (!partInfo) break;
      partInfo->update(now);
    }
  }
  auto fill = [&](SensedInfo& record) {
    record.handle = handle;
    record.localPoint = *localPoint;
    record.sensePointIndex = sensePointIndex;
    record.lost = false;
    record.worldPoint = object ? object->getTransform().transformPoint(*localPoint) : *localPoint;
  };
  const auto known = m_sensedInfoByHandle.find(handle);
  if (known == m_sensedInfoByHandle.end()) {
    SensedInfoHolder holder = makeSensedInfo();
    if (!holder) return;
    fill(*holder);
    m_sensedInfoByHandle[handle] = m_sensedInfoQueue.emplace(now, std::move(holder));
    return;
  }
  SensedInfo& record = *known->second->second;
  if (!record.lost) return;
  fill(record);
  touch(known->second, now);
}

void Bot::touch(SensedQueue::iterator node, float now) {
  if (node == m_sensedInfoCursor) ++m_sensedInfoCursor;
  const AIObjectHandle handle = node->second->handle;
  auto moved = m_sensedInfoQueue.extract(node);
  moved.key() = now;
  m_sensedInfoByHandle[handle] = m_sensedInfoQueue.insert(std::move(moved));
}

void Bot::forget(SensedQueue::iterator node) {
  if (node == m_sensedInfoCursor) ++m_sensedInfoCursor;
  m_sensedInfoByHandle.erase(node->second->handle);
  m_sensedInfoQueue.erase(node);
}

bool Bot::recheck(SensedInfo& record, AIObjectInformation& info, AIObjectAdapter* own, const tes2::Mat4& eye) {
  AIObjectAdapter& target = *info.getAIObject();
  const float now = aiNow();
  const bool root = (target.getWorldObjectFlags() & tes2::world::OFRoot) != 0;
  const bool soldier = info.hasType(ITSoldier);
  const tes2::Vec3 position = target.getPosition();
  bool inView = root || soldier;
  for (int i = 0; inView && i < tes2::Frustum::PlaneCount; ++i)
    if (m_viewFrustum.worldPlane(i).distance(position) > target.getRadius()) inView = false;
  IBotManager* bots = IBotManager::instance();
  const Bot* targetBot = bots ? bots->botForObject(&target) : nullptr;
  const bool reducedBot = targetBot && targetBot->getLodLevel() >= BLLMedium;
  IAIWorld* world = IAIWorld::instance();

  bool clear = false;
  bool cast = false;
  tes2::Vec3 point, local;
  const tes2::Vec3 from = eye.row(3);
  if (inView && world) {
    AIObjectList ignore{own ? own : &target, &target};
    if (AIObjectAdapter* carrier = senseCarrier(info, getSide())) ignore.push_back(carrier);
    if (AIObjectAdapter* aboard = own ? ownSoldierAboard(*this, *own) : nullptr) ignore.push_back(aboard);
    auto ray = [&](const tes2::Vec3& to, const tes2::Vec3& toLocal) {
      point = to;
      local = toLocal;
      cast = true;
      clear = !world->isLineBlocked(from, to, &ignore, false, nullptr, true);
    };
    if (!soldier) {
      ray(position, tes2::Vec3());
    } else if (reducedBot) {
      float offset = 0.0f;
      switch (target.getPose()) {
        case AIObjectAdapter::c_poseLying:
          offset = -c_lyingOffset;
          break;
        case AIObjectAdapter::c_poseStanding:
        case AIObjectAdapter::c_poseCrouching:
          break;
        default:
          ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "Unknown pose";
      }
      ray(position + tes2::Vec3(0.0f, offset, 0.0f), tes2::Vec3(0.0f, offset, 0.0f));
    }
    if (!clear && !reducedBot) {
      if (!soldier) {
        ray(target.getTransform().transformPoint(record.localPoint), record.localPoint);
      } else if (tes2::Vec3 w, l; world->soldierPoint(w, l, target, record.sensePointIndex)) {
        ray(w, l);
      }
    }
    if (!clear && !reducedBot) {
      tes2::Vec3 w, l;
      if (!soldier) {
        world->randomPointOnObject(w, l, target);
        ray(w, l);
      } else if (world->randomSoldierPoint(w, l, target, record.sensePointIndex)) {
        ray(w, l);
      }
    }
    if (cast) drawSenseRay(from, point, clear);
  }
  if (clear) {
    info.update(now);
    record.lost = false;
    record.localPoint = local;
    record.worldPoint = point;
    if (own) propagateSighting(*own, record.handle, record.localPoint, record.sensePointIndex, &info, true);
    return true;
  }
  if (!record.lost) {
    record.lost = true;
    record.lostTime = now;
    return true;
  }
  return root && now - record.lostTime <= c_forgetLostAfter;
}

void Bot::updateMemory(const double* budget) {
  const double hearingBudget = *budget * 0.1;
  updateHearingMemory(&hearingBudget);
  const double t0 = aiRealNow();
  const float now = aiNow();
  AIObjectInformation* ownInfo = resolveAIObject(getEquipment());
  AIObjectAdapter* own = ownInfo ? ownInfo->getAIObject() : nullptr;
  const tes2::Mat4 eye = own ? own->getTransform() : tes2::Mat4::identity();
  // Each record once at most: a touched record moves behind the others.
  for (size_t n = m_sensedInfoQueue.size(); n > 0 && !m_sensedInfoQueue.empty(); --n) {
    if (m_sensedInfoCursor == m_sensedInfoQueue.end()) m_sensedInfoCursor = m_sensedInfoQueue.begin();
    const SensedQueue::iterator node = m_sensedInfoCursor++;
    AIObjectInformation* info = resolveAIObject(node->second->handle);
    if (!info || !info->getAIObject() || !recheck(*node->second, *info, own, eye))
      forget(node);
    else
      touch(node, now);
    if (aiRealNow() - t0 >= *budget) break;
  }
  m_enemyInfos.clear();
  m_neutralInfos.clear();
  for (auto node = m_sensedInfoQueue.begin(); node != m_sensedInfoQueue.end();) {
    const auto here = node++;
    AIObjectInformation* info = resolveAIObject(here->second->handle);
    if (!info) continue;
    const int32_t side = info->getSide();
    if (side == getSide())
      forget(here);
    else if (side == 0)
      m_neutralInfos.push_back(here->second.get());
    else
      m_enemyInfos.push_back(here->second.get());
  }
  computeDangerLevels(now);
}

void Bot::computeDangerLevels(float now) {
  m_dangerLevel = 0.0f;
  m_dangerLevelForOwnKind = 0.0f;
  const int32_t ownKind = ownKindOf(resolveAIObject(getEquipment()));
  const float noteTimeout = m_pendingNotes.empty() ? 5.0f : std::min(60.0f / float(m_pendingNotes.size()), 5.0f);
  for (auto it = m_pendingNotes.begin(); it != m_pendingNotes.end();) {
    DangerNote* note = it->first;
    const int32_t key = it->second;
    const float weight = (note->strong & 0xff) ? 10.0f : 1.0f;
    for (int k = 0; k < c_dangerKinds; ++k) m_dangerLevel += weight * damped(*note, k, now);
    if (ownKind >= 0) m_dangerLevelForOwnKind += weight * damped(*note, ownKind, now);
    if (now - note->time <= noteTimeout) {
      auto [entry, added] = m_latestNoteByKey.emplace(key, note);
      if (!added && entry->second->time < note->time) entry->second = note;
      ++it;
      continue;
    }
    const auto latest = m_latestNoteByKey.find(key);
    if (latest != m_latestNoteByKey.end() && latest->second == note) {
      ++it;
      continue;
    }
    delete note;
    it = m_pendingNotes.erase(it);
  }
  m_recentDangerLevel = 0.0f;
  const float mapTimeout =
      m_latestNoteByKey.empty() ? 300.0f : std::max(300.0f / float(m_latestNoteByKey.size()), 10.0f);
  const int32_t kind = std::max(ownKind, 0);
  for (auto it = m_latestNoteByKey.begin(); it != m_latestNoteByKey.end();) {
    if (now - it->second->time < mapTimeout) {
      m_recentDangerLevel += damped(*it->second, kind, now);
      ++it;
    } else {
      it = m_latestNoteByKey.erase(it);
    }
  }
}

void Bot::resetPerception() {
  m_sensedInfoByHandle.clear();
  m_sensedInfoQueue.clear();
  m_sensedInfoCursor = m_sensedInfoQueue.end();
  m_enemyInfos.clear();
  m_neutralInfos.clear();
  m_latestNoteByKey.clear();
  for (PendingNote& pending : m_pendingNotes) delete pending.first;
  m_pendingNotes.clear();
  m_dangerLevel = 0.0f;
  m_dangerLevelForOwnKind = 0.0f;
  m_recentDangerLevel = 0.0f;
  clearHearing();
  m_senseCandidates.clear();
  m_lastSensePassTime = double(aiNow()) - 1000000.0;
  m_senseStage = 0;
  m_senseCandidateIndex = 0;
}

}  // namespace orka::ks::ai
