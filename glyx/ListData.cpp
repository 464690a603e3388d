#include "glyx/ListData.h"

#include <cstdio>
#include <cstring>

#include "glyx/System.h"

namespace orka::glyx {

ORKA_GLYX_DEFINE_CLASS(DataListData, Data)
ORKA_GLYX_DEFINE_CLASS(IndexDataData, Data)
ORKA_GLYX_DEFINE_CLASS(IndexCountData, Data)
ORKA_GLYX_DEFINE_CLASS(ConcatenateListData, Data)
ORKA_GLYX_DEFINE_CLASS(LogicalData, Data)
ORKA_GLYX_DEFINE_CLASS(EqualData, LogicalData)
ORKA_GLYX_DEFINE_CLASS(NotEqualData, LogicalData)
ORKA_GLYX_DEFINE_CLASS(LessEqualData, LogicalData)
ORKA_GLYX_DEFINE_CLASS(LessData, LogicalData)
ORKA_GLYX_DEFINE_CLASS(OrData, LogicalData)
ORKA_GLYX_DEFINE_CLASS(AndData, LogicalData)
ORKA_GLYX_DEFINE_CLASS(ExclusiveOrData, LogicalData)
ORKA_GLYX_DEFINE_CLASS(NotData, LogicalData)
ORKA_GLYX_DEFINE_CLASS(FocusLockedData, Data)

namespace {
int charOf(const char* text, int position) {
  return position >= 0 && position < static_cast<int>(std::strlen(text)) ? static_cast<unsigned char>(text[position])
                                                                         : 0;
}
int truthChar(bool value, int position) { return charOf(value ? "true" : "false", position); }
}  // namespace

DataListData::DataListData() : list(&Data::staticClassInfo()) {}

bool DataListData::describe(System& system, FieldVisitor& visitor) {
  return Data::describe(system, visitor) && visitor.visitList(system, &list, "Data list");
}

Data* DataListData::getElement(int element) { return static_cast<Data*>(list.elementAt(element)); }

bool DataListData::setFloatAt(System& system, int element, float value) {
  Data* data = getElement(element);
  return data && data->setFloat(system, value);
}

bool DataListData::setStringAt(System& system, int element, const char* text) {
  Data* data = getElement(element);
  return data && data->setString(system, text);
}

bool DataListData::setWstringAt(System& system, int element, const char16_t* text) {
  Data* data = getElement(element);
  return data && data->setWstring(system, text);
}

float DataListData::getFloatAt(System& system, int element) {
  Data* data = getElement(element);
  return data ? data->getFloat(system) : 0;
}

int DataListData::getCharAt(System& system, int element, int position) {
  Data* data = getElement(element);
  return data ? data->getChar(system, position) : 0;
}

bool IndexDataData::describe(System& system, FieldVisitor& visitor) {
  return Data::describe(system, visitor) && visitor.visitData(system, &data, "Data") &&
         visitor.visitData(system, &index, "Index");
}

int IndexDataData::indexOf(System& system) {
  float k = index->getFloat(system);
  // Out-of-range values would make the conversion undefined.
  if (!(k > -2147483648.0f && k < 2147483648.0f)) return -1;
  return static_cast<int>(k);
}

bool IndexDataData::setFloat(System& system, float value) {
  return !data || !index || data->setFloatAt(system, indexOf(system), value);
}
bool IndexDataData::setString(System& system, const char* text) {
  return !data || !index || data->setStringAt(system, indexOf(system), text);
}
bool IndexDataData::setWstring(System& system, const char16_t* text) {
  return !data || !index || data->setWstringAt(system, indexOf(system), text);
}
float IndexDataData::getFloat(System& system) {
  return data && index ? data->getFloatAt(system, indexOf(system)) : 0;
}
int IndexDataData::getChar(System& system, int position) {
  return data && index ? data->getCharAt(system, indexOf(system), position) : 0;
}

bool IndexCountData::describe(System& system, FieldVisitor& visitor) {
  return Data::describe(system, visitor) && visitor.visitData(system, &data, "Data");
}

float IndexCountData::getFloat(System& system) {
  return data ? static_cast<float>(data->getElementCount(system)) : 0;
}

int IndexCountData::getChar(System& system, int position) {
  if (!data) return 0;
  char text[16];
  std::snprintf(text, sizeof text, "%i", data->getElementCount(system));
  return charOf(text, position);
}

ConcatenateListData::ConcatenateListData() : list(&Data::staticClassInfo()) {}

bool ConcatenateListData::describe(System& system, FieldVisitor& visitor) {
  return Data::describe(system, visitor) && visitor.visitList(system, &list, "Data list");
}

int ConcatenateListData::getChar(System& system, int position) {
  if (position < 0) return 0;
  for (auto at = list.first(); at; at = ObjectList::next(at)) {
    auto* data = static_cast<Data*>(ObjectList::objectAt(at));
    if (!data) continue;
    int length = 0;
    while (data->getChar(system, length)) ++length;
    if (position < length) return data->getChar(system, position);
    position -= length;
  }
  return 0;
}

bool LogicalData::describe(System& system, FieldVisitor& visitor) {
  return Data::describe(system, visitor) && visitor.visitData(system, &data1, "Data 1") &&
         visitor.visitData(system, &data2, "Data 2");
}

float LogicalData::getFloat(System& system) { return data1 && data2 && holds(system, data1, data2) ? 1.0f : 0.0f; }

int LogicalData::getChar(System& system, int position) { return truthChar(getFloat(system) != 0, position); }

bool EqualData::holds(System& system, Data* first, Data* second) {
  float a = first->getFloat(system);
  return a == second->getFloat(system);
}
bool NotEqualData::holds(System& system, Data* first, Data* second) {
  float a = first->getFloat(system);
  return a != second->getFloat(system);
}
bool LessEqualData::holds(System& system, Data* first, Data* second) {
  float a = first->getFloat(system);
  return a <= second->getFloat(system);
}
bool LessData::holds(System& system, Data* first, Data* second) {
  float a = first->getFloat(system);
  return a < second->getFloat(system);
}
bool OrData::holds(System& system, Data* first, Data* second) {
  return first->getFloat(system) != 0 || second->getFloat(system) != 0;
}
bool AndData::holds(System& system, Data* first, Data* second) {
  return first->getFloat(system) != 0 && second->getFloat(system) != 0;
}
bool ExclusiveOrData::holds(System& system, Data* first, Data* second) {
  bool a = first->getFloat(system) != 0;
  return a != (second->getFloat(system) != 0);
}

bool NotData::describe(System& system, FieldVisitor& visitor) {
  return Data::describe(system, visitor) && visitor.visitData(system, &data1, "Data");
}

float NotData::getFloat(System& system) { return data1 && data1->getFloat(system) == 0 ? 1.0f : 0.0f; }

float FocusLockedData::getFloat(System& system) { return static_cast<float>(system.getLockCount()); }

int FocusLockedData::getChar(System& system, int position) { return truthChar(system.getLockCount() != 0, position); }

}  // namespace orka::glyx
