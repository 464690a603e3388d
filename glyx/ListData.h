#pragma once
// Data computed from other data on every call: lists, indexed elements,
// counts, joined texts, comparisons and logic, and the focus lock.
#include "glyx/Data.h"
#include "glyx/ObjectList.h"

namespace orka::glyx {

class DataListData : public Data {
  ORKA_GLYX_CLASS(DataListData)
 public:
  DataListData();
  bool describe(System& system, FieldVisitor& visitor) override;
  bool setFloat(System& system, float value) override { return setFloatAt(system, 0, value); }
  bool setString(System& system, const char* text) override { return setStringAt(system, 0, text); }
  bool setWstring(System& system, const char16_t* text) override { return setWstringAt(system, 0, text); }
  float getFloat(System& system) override { return getFloatAt(system, 0); }
  int getChar(System& system, int position) override { return getCharAt(system, 0, position); }
  bool setFloatAt(System& system, int element, float value) override;
  bool setStringAt(System& system, int element, const char* text) override;
  bool setWstringAt(System& system, int element, const char16_t* text) override;
  float getFloatAt(System& system, int element) override;
  int getCharAt(System& system, int element, int position) override;
  int getElementCount(System&) override { return list.count(); }
  Data* getElement(int element) override;

  ObjectList list;
};

class IndexDataData : public Data {
  ORKA_GLYX_CLASS(IndexDataData)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool setFloat(System& system, float value) override;
  bool setString(System& system, const char* text) override;
  bool setWstring(System& system, const char16_t* text) override;
  float getFloat(System& system) override;
  int getChar(System& system, int position) override;

  Data* data = nullptr;
  Data* index = nullptr;

 private:
  int indexOf(System& system);
};

class IndexCountData : public Data {
  ORKA_GLYX_CLASS(IndexCountData)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  float getFloat(System& system) override;
  int getChar(System& system, int position) override;

  Data* data = nullptr;
};

class ConcatenateListData : public Data {
  ORKA_GLYX_CLASS(ConcatenateListData)
 public:
  ConcatenateListData();
  bool describe(System& system, FieldVisitor& visitor) override;
  int getChar(System& system, int position) override;

  ObjectList list;
};

// Truth values: 1 or 0, in text "true" or "false"; 0 without both operands.
class LogicalData : public Data {
  ORKA_GLYX_CLASS(LogicalData)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  float getFloat(System& system) override;
  int getChar(System& system, int position) override;

  Data* data1 = nullptr;
  Data* data2 = nullptr;

 protected:
  virtual bool holds(System&, Data*, Data*) { return false; }
};

#define ORKA_GLYX_LOGICAL_DATA(Name)                                      \
  class Name : public LogicalData {                                       \
    ORKA_GLYX_CLASS(Name)                                                 \
   protected:                                                             \
    bool holds(System& system, Data* first, Data* second) override;      \
  };
ORKA_GLYX_LOGICAL_DATA(EqualData)
ORKA_GLYX_LOGICAL_DATA(NotEqualData)
ORKA_GLYX_LOGICAL_DATA(LessEqualData)
ORKA_GLYX_LOGICAL_DATA(LessData)
ORKA_GLYX_LOGICAL_DATA(OrData)
ORKA_GLYX_LOGICAL_DATA(AndData)
ORKA_GLYX_LOGICAL_DATA(ExclusiveOrData)
#undef ORKA_GLYX_LOGICAL_DATA

// Its one operand is data1, described as "Data".
class NotData : public LogicalData {
  ORKA_GLYX_CLASS(NotData)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  float getFloat(System& system) override;
};

// The System's lock count, not clamped to 1.
class FocusLockedData : public Data {
  ORKA_GLYX_CLASS(FocusLockedData)
 public:
  float getFloat(System& system) override;
  int getChar(System& system, int position) override;
};

}  // namespace orka::glyx
