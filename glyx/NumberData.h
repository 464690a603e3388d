#pragma once
// Data classes over numbers: the pointer coordinates, the arithmetic
// operators and the bool, float and int holders with their bound forms.
#include <cstdint>

#include "glyx/Data.h"
#include "glyx/NumberText.h"

namespace orka::glyx {

// One axis of the System's pointer position.
class PointerAxisData : public Data {
 public:
  bool setFloat(System& system, float value) override;
  bool setString(System& system, const char* text) override;
  float getFloat(System& system) override;
  int getChar(System& system, int position) override { return m_text.charAt(getFloat(system), position); }

 protected:
  explicit PointerAxisData(bool vertical) : m_vertical(vertical) {}

 private:
  bool m_vertical;
  FloatTextCache m_text;
};

class PointerXData : public PointerAxisData {
  ORKA_GLYX_CLASS(PointerXData)
 public:
  PointerXData() : PointerAxisData(false) {}
};

class PointerYData : public PointerAxisData {
  ORKA_GLYX_CLASS(PointerYData)
 public:
  PointerYData() : PointerAxisData(true) {}
};

// Combines two other data objects; missing operands give 0.
class OperatorData : public Data {
  ORKA_GLYX_CLASS(OperatorData)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool setFloat(System&, float) override { return true; }
  bool setString(System&, const char*) override { return true; }
  float getFloat(System& system) override;
  int getChar(System& system, int position) override { return m_text.charAt(getFloat(system), position); }
  Data* operand1 = nullptr;
  Data* operand2 = nullptr;

 protected:
  virtual float combine(float, float) { return 0; }

 private:
  FloatTextCache m_text;
};

// IEEE division, with the zero divisor spelled out so no checker objects.
float divide(float a, float b);

#define ORKA_GLYX_OPERATOR(Name, expression)                                       \
  class Name : public OperatorData {                                               \
    ORKA_GLYX_CLASS(Name)                                                          \
   protected:                                                                      \
    float combine(float a, float b) override { return expression; }                \
  };
ORKA_GLYX_OPERATOR(AddData, a + b)
ORKA_GLYX_OPERATOR(SubData, a - b)
ORKA_GLYX_OPERATOR(MulData, a* b)
ORKA_GLYX_OPERATOR(DivData, divide(a, b))
#undef ORKA_GLYX_OPERATOR

// Own storage from menu files; bound to a host bool, it reports Data's class
// information and describes nothing, so it is never saved.
class BoolData : public Data {
 public:
  static ClassInfo& staticClassInfo();
  ClassInfo* getClassInfo() const override;
  size_t getObjectSize() const override { return sizeof(BoolData); }
  BoolData() = default;
  BoolData(bool* target, const char* name);
  bool describe(System& system, FieldVisitor& visitor) override;
  bool setFloat(System&, float value) override;
  bool setString(System&, const char* text) override;
  float getFloat(System&) override { return *m_value ? 1.0f : 0.0f; }
  int getChar(System&, int position) override;
  bool value() const { return *m_value; }

 private:
  bool m_own = false;
  bool* m_value = &m_own;
  bool m_bound = false;
};

class FloatData : public Data {
  ORKA_GLYX_CLASS(FloatData)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool setFloat(System&, float value) override;
  bool setString(System& system, const char* text) override;
  float getFloat(System&) override { return value; }
  int getChar(System&, int position) override { return m_text.charAt(value, position); }
  float value = 0;

 private:
  FloatTextCache m_text;
};

class FloatRefData : public Data {
  ORKA_GLYX_CLASS(FloatRefData)
 public:
  FloatRefData() = default;
  FloatRefData(float* target, const char* name);
  bool setFloat(System&, float value) override;
  bool setString(System& system, const char* text) override;
  float getFloat(System&) override { return *m_value; }
  int getChar(System&, int position) override { return m_text.charAt(*m_value, position); }

 private:
  float m_own = 0;
  float* m_value = &m_own;
  FloatTextCache m_text;
};

class IntData : public Data {
 public:
  static ClassInfo& staticClassInfo();
  ClassInfo* getClassInfo() const override;
  size_t getObjectSize() const override { return sizeof(IntData); }
  IntData() = default;
  IntData(int* target, const char* name);
  bool describe(System& system, FieldVisitor& visitor) override;
  bool setFloat(System&, float value) override;
  bool setString(System& system, const char* text) override;
  float getFloat(System&) override { return static_cast<float>(*m_value); }
  int getChar(System&, int position) override { return m_text.charAt(*m_value, position); }
  int value() const { return *m_value; }

 private:
  int32_t m_own = 0;
  int32_t* m_value = &m_own;
  bool m_bound = false;
  IntTextCache m_text;
};

// Half away from zero; out-of-range values saturate and NaN gives 0.
int roundToInt(float value);

}  // namespace orka::glyx
