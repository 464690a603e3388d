#include "menus/KsEditData.h"

#include <algorithm>

#include "glyx/System.h"
#include "menus/KsEditNode.h"

namespace orka::glyx {

ORKA_GLYX_DEFINE_CLASS(KsEditData, Data)

void KsEditData::bind(KsEditNode* field) {
  node = field;
  // The fields are visited again on every save and release walk: one entry each.
  if (std::find(nodes.begin(), nodes.end(), field) == nodes.end()) nodes.push_back(field);
}

KsEditNode* KsEditData::textField() const {
  if (!node || isDerivedFrom(node->getClassInfo(), &KsEditNodeInt::staticClassInfo())) return nullptr;
  return node;
}

void KsEditData::queueButton(int button) {
  if (KsEditNode* field = textField()) {
    field->pendingKind = KsEditNode::c_pendingButton;
    field->pendingButton = button;
  }
}

void KsEditData::queueCharacter(int character) {
  if (KsEditNode* field = textField()) {
    field->pendingKind = KsEditNode::c_pendingCharacter;
    field->pendingCharacter = character;
  }
}

void KsEditData::typeCharacter(System& system, int character) {
  if (KsEditNode* field = textField()) field->deliverNow(system, KsEditNode::c_pendingCharacter, character);
}

void KsEditData::editCommand(System& system, int button) {
  if (KsEditNode* field = textField()) field->deliverNow(system, KsEditNode::c_pendingButton, button);
}

void KsEditData::clearText(System& system) {
  KsEditNode* field = textField();
  if (!field) return;
  if (field->text) field->text->setString(system, "");
  field->cursor = 0;
}

void KsEditData::setSkipAlternate(bool on) {
  if (node) node->skipAlternate = on;
}

void KsEditData::setWidthLimit(bool on) {
  if (node) node->widthLimit = on;
}

void KsEditData::setMaxDigits(int digits) {
  if (intNodes && node && isDerivedFrom(node->getClassInfo(), &KsEditNodeInt::staticClassInfo()))
    static_cast<KsEditNodeInt*>(node)->maxDigits = digits;
}

void KsEditData::clearFlag(System& system) {
  if (node) node->stopEditing(system);
}

void KsEditData::stopEditingAll(System& system) {
  for (KsEditNode* field : nodes) field->stopEditing(system);
}

void KsEditData::setEditing(bool on) {
  if (!intNodes && node) node->editing = on;
}

}  // namespace orka::glyx
