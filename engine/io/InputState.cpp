#include "engine/io/InputState.h"

#include "engine/core/Debug.h"
#include "engine/io/IControlMap.h"

namespace orka::tes2::io {

namespace {

// Range messages go out without a source location.
void reportOutOfRange(const char* prefix, int index, int count) {
  ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << prefix << "setInput out of range: " << index
                                   << ". Max is: " << count;
}

}  // namespace

template <int N>
void InputStateRecord<N>::setInput(int index, float value) {
  if (index < 0 || index > N - 1) reportOutOfRange("1 ", index, N);
  if (hasInput(index)) values[index] = value;
}

template <int N>
void InputStateRecord<N>::setInput(int index, bool value) {
  if (index < 0 || index > N - 1) reportOutOfRange("2 ", index, N);
  if (hasInput(index)) values[index] = value ? 1.0f : 0.0f;
}

template <int N>
bool InputStateRecord<N>::hasInput(int index) const {
  auto i = static_cast<uint32_t>(index);
  return i < static_cast<uint32_t>(N) && ((inputMask >> i) & 1u) != 0;
}

template <int N>
void InputStateRecord<N>::setHasInput(int index, bool on) {
  if (index < 0 || index >= N) return;
  uint64_t bit = uint64_t{1} << index;
  inputMask = on ? (inputMask | bit) : (inputMask & ~bit);
}

template <int N>
bool InputStateRecord<N>::isPressed(int index) const {
  return hasInput(index) && values[index] > 0.5f;
}

template <int N>
bool InputStateRecord<N>::readControlMap(IControlMap* map) {
  if (!map) return false;
  for (float& v : values) v = 0.0f;
  inputMask = 0;
  axisMask = 0;
  for (int i = 0; i < N; ++i) {
    uint64_t bit = uint64_t{1} << i;
    if (map->hasTriggerMapping(i)) {
      inputMask |= bit;
      axisMask &= ~bit;
      setInput(i, map->getTriggerState(i));
    }
    if (map->hasAxisMapping(i)) {
      inputMask |= bit;
      setInput(i, map->getAxisValue(i));
      axisMask = map->getAxisFlag(i) ? (axisMask | bit) : (axisMask & ~bit);
    }
  }
  return true;
}

template class InputStateRecord<c_playerInputCount>;
template class InputStateRecord<c_gameInputCount>;

int scriptKeyGameInput(int slot) {
  static const int inputs[12] = {c_GIScript1, c_GIScript2, c_GIScript3,  c_GIScript4,
                                 c_GIScript5, c_GIScript6, c_GIScript7,  c_GIScript8,
                                 c_GIScript9, c_GIScript10, c_GIScript11, c_GIScript12};
  if (slot < 1 || slot > 12) return c_GINone;
  return inputs[slot - 1];
}

}  // namespace orka::tes2::io
