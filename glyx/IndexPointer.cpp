#include "glyx/IndexPointer.h"

#include "glyx/FieldVisitor.h"
#include "glyx/System.h"

namespace orka::glyx {

ORKA_GLYX_DEFINE_CLASS(DynamicIndexPointer, Pointer)
ORKA_GLYX_DEFINE_CLASS(LockPointerAction, Action)
ORKA_GLYX_DEFINE_CLASS(UnlockPointerAction, Action)
ORKA_GLYX_DEFINE_CLASS(PlayerInputIndexData, Data)
ORKA_GLYX_DEFINE_CLASS(LastInputIndexAction, Action)

namespace {
DynamicIndexPointer* indexPointerOf(System& system) {
  Pointer* pointer = system.getPointer();
  if (!pointer || !isDerivedFrom(pointer->getClassInfo(), &DynamicIndexPointer::staticClassInfo())) return nullptr;
  return static_cast<DynamicIndexPointer*>(pointer);
}
}  // namespace

bool DynamicIndexPointer::describeState(System& system, FieldVisitor& visitor) {
  if (!Pointer::describeState(system, visitor)) return false;
  for (int32_t& number : m_order)
    if (!visitor.visitInt(&number, "Index order")) return false;
  return visitor.visitBool(&m_locked, "Is locked");
}

void DynamicIndexPointer::reset(bool lock) {
  for (int32_t& number : m_order) number = c_none;
  m_given = 0;
  m_locked = lock;
}

bool DynamicIndexPointer::buttonPress(System& system, int button, int inputIndex, int repeatCount) {
  int player = 1;
  if (m_locked && isDevice(inputIndex)) {
    int32_t& number = m_order[inputIndex - 1];
    if (number > m_given + 1) number = ++m_given;
    player = number;
  } else if (inputIndex == 0 || isDevice(inputIndex)) {
    for (int device = 1; device <= c_devices; ++device) m_order[device - 1] = device == inputIndex ? 1 : c_none;
  }
  // Devices beyond the four slots act as player 1 and change no numbers.
  system.queueInput(ButtonPress, player, static_cast<float>(button), static_cast<float>(repeatCount), 0);
  return true;
}

bool DynamicIndexPointer::buttonRelease(System& system, int button, int inputIndex) {
  int player = m_locked && isDevice(inputIndex) ? m_order[inputIndex - 1] : 1;
  system.queueInput(ButtonRelease, player, static_cast<float>(button), 0, 0);
  return true;
}

bool LockPointerAction::describe(System& system, FieldVisitor& visitor) {
  return Action::describe(system, visitor) && visitor.visitData(system, &inputIndexData, "Input index data");
}

bool LockPointerAction::execute(System& system, Area&, NodeState&, const EventRecord&) {
  if (DynamicIndexPointer* pointer = indexPointerOf(system)) pointer->reset(true);
  return false;
}

bool UnlockPointerAction::execute(System& system, Area&, NodeState&, const EventRecord&) {
  if (DynamicIndexPointer* pointer = indexPointerOf(system)) pointer->reset(false);
  return false;
}

float PlayerInputIndexData::getFloatAt(System& system, int element) {
  DynamicIndexPointer* pointer = indexPointerOf(system);
  if (!pointer || element < 0 || element >= DynamicIndexPointer::c_devices) return 0;
  for (int device = 1; device <= DynamicIndexPointer::c_devices; ++device)
    if (pointer->numberOf(device) == element + 1) return static_cast<float>(device - 1);
  return 0;
}

bool LastInputIndexAction::describe(System& system, FieldVisitor& visitor) {
  return Action::describe(system, visitor) && visitor.visitData(system, &lastInputIndex, "Last input index");
}

bool LastInputIndexAction::execute(System& system, Area&, NodeState&, const EventRecord& event) {
  if (lastInputIndex && event.inputIndex != 0)
    lastInputIndex->setFloat(system, static_cast<float>(event.inputIndex - 1));
  return false;
}

}  // namespace orka::glyx
