#pragma once
// A report to a bot that something dangerous happened near it: a shot passed
// close by, or the bot itself was hit. The shot tracker and plan statements
// make notes; bots weigh them into their danger levels and forget them after
// a time-out. Notes come from a pool of their own. Main thread only.
#include <cstdint>

#include "ai/utils/MemoryPool.h"
#include "engine/core/Vec.h"

namespace orka::ks::ai {

class DangerNote : public PooledObject<DangerNote, 64> {
 public:
  // Copies as many values as there are combat strength types (read from the
  // AI settings now; 6 without them); a null values array reads as zeros.
  // When the copy cannot be allocated, "AI::Allocation failed" is logged and
  // the note has no values: use makeDangerNote, which never hands such a note on.
  DangerNote(float sourceX, float sourceY, float sourceZ, float targetX, float targetY, float targetZ,
             const float* values, int32_t strong, float time, float decay);
  ~DangerNote() { freeValues(); }
  DangerNote(const DangerNote&) = delete;
  DangerNote& operator=(const DangerNote&) = delete;

  // Releases the values; nothing without them.
  void freeValues();

  // Non-zero for a hit on the bot itself, 0 for danger nearby; readers use the low byte.
  int32_t strong;
  // One danger value per combat strength type, indexed unchecked by readers.
  float* values = nullptr;
  tes2::Vec3 source;  // where the danger came from
  tes2::Vec3 target;  // where it ended
  float time;         // AI time the note was made
  float decay;        // readers divide by (now - time) * decay + 1
};

// A note with its values, or null (the note back in its pool) when either
// could not be allocated.
DangerNote* makeDangerNote(const tes2::Vec3& source, const tes2::Vec3& target, const float* values, int32_t strong,
                           float time, float decay);

}  // namespace orka::ks::ai
