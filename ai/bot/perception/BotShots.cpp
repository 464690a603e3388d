// The bot's record of its followed shot, as the shot tracker reports it.
#include "ai/bot/core/AIClock.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/perception/IBotShotTracker.h"

namespace orka::ks::ai {

namespace {

void releaseTrackedShot(int32_t index) {
  if (IBotShotTracker* tracker = IBotShotTracker::instance()) tracker->releaseShot(index);
}

// The tracker's state of the bot's followed shot becomes the record's valid
// result; the tracker then forgets the shot.
void takeTrackedShot(Bot::ShotRecord& record, IBotShotTracker& tracker, int32_t index) {
  record.shotPosition = tracker.getShotPosition(index);
  record.shotEndPosition = tracker.getShotEndPosition(index);
  record.shotAimPoint = tracker.getShotAimPoint(index);
  record.shotHighestPoint = tracker.getShotHighestPoint(index);
  record.passed = tracker.hasShotPassed(index);
  tracker.releaseShot(index);
  record.resultValid = true;
}

}  // namespace

const tes2::Vec3* Bot::beginShot(bool* follow, int32_t weaponId, const tes2::Vec3& launchPosition) {
  m_lastShotRequestTime = AIClock::nowOrZero();
  ShotRecord& record = m_shotRecord;
  // A valid result waits for the aiming to use it: no new shot is followed meanwhile.
  const bool take = record.ready && !record.resultValid;
  if (follow) *follow = take;
  if (take) {
    record.ready = false;
    record.weaponId = weaponId;
    record.launchPosition = launchPosition;
    record.waiting = true;
    record.reportTime = -1.0f;
  } else {
    record.waiting = false;
  }
  return &record.aimPoint;
}

void Bot::onShotReport(int32_t weaponId, const tes2::Vec3& impact) {
  ShotRecord& record = m_shotRecord;
  if (weaponId != record.weaponId) return;
  record.impact = impact;
  record.reportTime = AIClock::nowOrZero();
  record.reported = false;
  record.ready = true;
  record.passed = false;
  if (IBotShotTracker* tracker = IBotShotTracker::instance())
    takeTrackedShot(record, *tracker, m_index);
  else
    record.resultValid = true;
}

bool Bot::collectShotResult() {
  ShotRecord& record = m_shotRecord;
  IBotShotTracker* tracker = IBotShotTracker::instance();
  // Pending: the tracker follows this bot's shot (the record is not ready and
  // holds no result) and the shot has gone as far as its aim point.
  if (!tracker || record.ready || record.resultValid || !tracker->hasShotPassed(m_index)) return false;
  record.impact = tracker->getShotEndPosition(m_index);
  record.reportTime = AIClock::nowOrZero();
  record.reported = false;
  record.ready = true;
  record.waiting = false;
  takeTrackedShot(record, *tracker, m_index);
  return true;
}

void Bot::onShotEvent(int32_t weaponId, const tes2::world::IObject* object, const tes2::Vec3& impact) {
  ShotRecord& record = m_shotRecord;
  if (object != record.targetObject) {
    onShotReport(weaponId, impact);
    return;
  }
  // The target itself was hit: the next shot starts afresh.
  record.reported = true;
  record.ready = true;
  record.resultValid = false;
}

void Bot::cancelShot(int32_t weaponId) {
  if (weaponId == m_shotRecord.weaponId) releaseTrackedShot(m_index);
}

void Bot::setTarget(AIObjectHandle target) {
  if (target == m_target) return;
  m_target = target;
  m_targetTime = AIClock::nowOrZero();
  ShotRecord& record = m_shotRecord;
  record.ready = true;
  record.reported = true;
  record.waiting = true;
  record.reportTime = -1.0f;
  record.offset = {};
  const AIObjectInformation* info = resolveAIObject(target);
  record.targetObject = info ? info->getAIObject()->getWorldObject() : nullptr;
  record.resultValid = false;
  releaseTrackedShot(m_index);
}

}  // namespace orka::ks::ai
