#include "glyx/StringData.h"

#include "glyx/FieldVisitor.h"
#include "glyx/Memory.h"
#include "glyx/NumberText.h"

namespace orka::glyx {

ORKA_GLYX_DEFINE_CLASS(StringData, Data)
ORKA_GLYX_DEFINE_CLASS(StringRefData, Data)
ORKA_GLYX_DEFINE_CLASS(WstringData, Data)

void storedFloatText(float value, char* out) { floatToText(value, c_storedDecimals, out, c_numberTextSize); }

namespace {
bool setFloatAsText(System& system, Data& data, float value) {
  char text[c_numberTextSize];
  storedFloatText(value, text);
  return data.setString(system, text);
}
}  // namespace

StringData::StringData(const char* text, const char* name) : Data(name), m_text(copyText(text)) {}
StringData::~StringData() { freeText(m_text); }

bool StringData::describe(System& system, FieldVisitor& visitor) {
  return Data::describe(system, visitor) && visitor.visitString(&m_text, "String <do not edit>");
}

bool StringData::setFloat(System& system, float value) {
  return setFloatAsText(system, *this, value);
}

bool StringData::setString(System&, const char* text) {
  char* copy = copyText(text);
  freeText(m_text);
  m_text = copy;
  return true;
}

float StringData::getFloat(System&) { return textToFloat(m_text); }
int StringData::getChar(System&, int position) { return charOfText(m_text, position); }

StringRefData::StringRefData(char** variable, const char* name) : Data(name) {
  if (variable) m_variable = variable;
}

StringRefData::~StringRefData() { freeText(m_own); }

bool StringRefData::setFloat(System& system, float value) {
  return setFloatAsText(system, *this, value);
}

bool StringRefData::setString(System&, const char* text) {
  char* copy = copyText(text);
  freeText(*m_variable);
  *m_variable = copy;
  return true;
}

float StringRefData::getFloat(System&) { return textToFloat(*m_variable); }
int StringRefData::getChar(System&, int position) { return charOfText(*m_variable, position); }

WstringData::WstringData(const char16_t* text, const char* name) : Data(name) {
  if (text && *text) m_text = copyWideText(text);
}

WstringData::~WstringData() { freeText(m_text); }

bool WstringData::describe(System& system, FieldVisitor& visitor) {
  return Data::describe(system, visitor) && visitor.visitWstring(&m_text, "Wstring <do not edit>");
}

bool WstringData::setFloat(System& system, float value) {
  return setFloatAsText(system, *this, value);
}

bool WstringData::setString(System&, const char* text) {
  char16_t* copy = widenCopy(text);
  freeText(m_text);
  m_text = copy;
  return true;
}

bool WstringData::setWstring(System&, const char16_t* text) {
  char16_t* copy = text && *text ? copyWideText(text) : nullptr;
  freeText(m_text);
  m_text = copy;
  return true;
}

float WstringData::getFloat(System&) { return wideTextToFloat(m_text); }
int WstringData::getChar(System&, int position) { return charOfText(m_text, position); }

}  // namespace orka::glyx
