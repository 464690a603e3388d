#include "ai/bot/perception/DangerNote.h"

#include <algorithm>
#include <new>

#include "ai/bot/core/AIEnumerations.h"
#include "ai/bot/core/CheckAllocation.h"
#include "ai/bot/core/IAISettings.h"

namespace orka::ks::ai {

namespace {

int strengthTypeCount() {
  IAISettings* settings = IAISettings::instance();
  return settings ? settings->getNBattleStrengths() : int(CSTNumberOfTypes);
}

}  // namespace

DangerNote::DangerNote(float sourceX, float sourceY, float sourceZ, float targetX, float targetY, float targetZ,
                       const float* from, int32_t strongNote, float madeAt, float decayRate)
    : strong(strongNote),
      source(sourceX, sourceY, sourceZ),
      target(targetX, targetY, targetZ),
      time(madeAt),
      decay(decayRate) {
  const int count = strengthTypeCount();
  if (count <= 0) return;
  values = checkAllocation(new (std::nothrow) float[size_t(count)]);
  if (!values) return;
  if (from)
    std::copy(from, from + count, values);
  else
    std::fill(values, values + count, 0.0f);
}

void DangerNote::freeValues() {
  delete[] values;
  values = nullptr;
}

DangerNote* makeDangerNote(const tes2::Vec3& source, const tes2::Vec3& target, const float* values, int32_t strong,
                           float time, float decay) {
  DangerNote* note = checkAllocation(
      new DangerNote(source.x, source.y, source.z, target.x, target.y, target.z, values, strong, time, decay));
  if (note && !note->values) {
    delete note;
    return nullptr;
  }
  return note;
}

}  // namespace orka::ks::ai
