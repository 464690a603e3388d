#include "glyx/NumberData.h"

#include <climits>
#include <cmath>
#include <limits>

#include "glyx/FieldVisitor.h"
#include "glyx/NumberText.h"
#include "glyx/System.h"

namespace orka::glyx {

ORKA_GLYX_DEFINE_CLASS_DESCRIBED(PointerXData, Data, "orka::glyx::PointerXData", "Returns x coordinate from pointer")
ORKA_GLYX_DEFINE_CLASS_DESCRIBED(PointerYData, Data, "orka::glyx::PointerYData", "Returns y coordinate from pointer")
ORKA_GLYX_DEFINE_CLASS(OperatorData, Data)
ORKA_GLYX_DEFINE_CLASS(AddData, OperatorData)
ORKA_GLYX_DEFINE_CLASS(SubData, OperatorData)
ORKA_GLYX_DEFINE_CLASS(MulData, OperatorData)
ORKA_GLYX_DEFINE_CLASS(DivData, OperatorData)
ORKA_GLYX_DEFINE_CLASS(BoolData, Data)
ORKA_GLYX_DEFINE_CLASS(FloatData, Data)
ORKA_GLYX_DEFINE_CLASS(FloatRefData, Data)
ORKA_GLYX_DEFINE_CLASS(IntData, Data)

bool PointerAxisData::setFloat(System& system, float value) {
  Point at = system.getPointerPosition();
  (m_vertical ? at.y : at.x) = value;
  system.setPointerPosition(at.x, at.y);
  return true;
}

bool PointerAxisData::setString(System& system, const char* text) { return setFloat(system, textToFloat(text)); }

float PointerAxisData::getFloat(System& system) {
  Point at = system.getPointerPosition();
  return m_vertical ? at.y : at.x;
}

bool OperatorData::describe(System& system, FieldVisitor& visitor) {
  return Data::describe(system, visitor) && visitor.visitData(system, &operand1, "Data 1") &&
         visitor.visitData(system, &operand2, "Data 2");
}

float OperatorData::getFloat(System& system) {
  if (!operand1 || !operand2) return 0;
  float a = operand1->getFloat(system);
  return combine(a, operand2->getFloat(system));
}

float divide(float a, float b) {
  if (b != 0) return a / b;
  if (a == 0 || std::isnan(a)) return std::numeric_limits<float>::quiet_NaN();
  bool negative = std::signbit(a) != std::signbit(b);
  return negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
}

// ---- bool ----

BoolData::BoolData(bool* target, const char* name) : Data(name), m_bound(true) {
  if (target) m_value = target;
}

ClassInfo* BoolData::getClassInfo() const { return m_bound ? &Data::staticClassInfo() : &staticClassInfo(); }

bool BoolData::describe(System& system, FieldVisitor& visitor) {
  if (m_bound) return Data::describe(system, visitor);
  return Data::describe(system, visitor) && visitor.visitBool(m_value, "Value <do not edit>");
}

bool BoolData::setFloat(System&, float value) {
  *m_value = value == 1.0f;
  return true;
}

bool BoolData::setString(System&, const char* text) {
  *m_value = compareTextIgnoringCase(text, "true") == 0 || compareText(text, "1") == 0;
  return true;
}

int BoolData::getChar(System&, int position) { return charOfText(*m_value ? "true" : "false", position); }

// ---- float ----

bool FloatData::describe(System& system, FieldVisitor& visitor) {
  return Data::describe(system, visitor) && visitor.visitFloat(&value, "Value <do not edit>");
}

bool FloatData::setFloat(System&, float newValue) {
  value = newValue;
  return true;
}

bool FloatData::setString(System& system, const char* text) { return setFloat(system, textToFloat(text)); }

FloatRefData::FloatRefData(float* target, const char* name) : Data(name) {
  if (target) m_value = target;
}

bool FloatRefData::setFloat(System&, float value) {
  *m_value = value;
  return true;
}

bool FloatRefData::setString(System& system, const char* text) { return setFloat(system, textToFloat(text)); }

// ---- int ----

int roundToInt(float value) {
  if (std::isnan(value)) return 0;
  double shifted = value < 0 ? static_cast<double>(value) - 0.5 : static_cast<double>(value) + 0.5;
  if (shifted >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (shifted <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(shifted);
}

IntData::IntData(int* target, const char* name) : Data(name), m_bound(true) {
  if (target) m_value = target;
}

ClassInfo* IntData::getClassInfo() const { return m_bound ? &Data::staticClassInfo() : &staticClassInfo(); }

bool IntData::describe(System& system, FieldVisitor& visitor) {
  if (m_bound) return Data::describe(system, visitor);
  return Data::describe(system, visitor) && visitor.visitInt(m_value, "Value <do not edit>");
}

bool IntData::setFloat(System&, float value) {
  *m_value = roundToInt(value);
  return true;
}

bool IntData::setString(System& system, const char* text) { return setFloat(system, textToFloat(text)); }

}  // namespace orka::glyx
