#pragma once
// Data classes over narrow and wide texts.
#include "glyx/Data.h"

namespace orka::glyx {

class StringData : public Data {
  ORKA_GLYX_CLASS(StringData)
 public:
  StringData() = default;
  StringData(const char* text, const char* name);
  ~StringData() override;
  bool describe(System& system, FieldVisitor& visitor) override;
  bool setFloat(System& system, float value) override;
  bool setString(System&, const char* text) override;
  float getFloat(System&) override;
  int getChar(System&, int position) override;
  const char* text() const { return m_text; }

 private:
  char* m_text = nullptr;
};

// Keeps its text in a host's variable, whose texts come from the library's
// allocation entry; without a host it uses a variable of its own.
class StringRefData : public Data {
  ORKA_GLYX_CLASS(StringRefData)
 public:
  StringRefData() = default;
  StringRefData(char** variable, const char* name);
  ~StringRefData() override;
  bool setFloat(System& system, float value) override;
  bool setString(System&, const char* text) override;
  float getFloat(System&) override;
  int getChar(System&, int position) override;

 private:
  char* m_own = nullptr;
  char** m_variable = &m_own;
};

class WstringData : public Data {
  ORKA_GLYX_CLASS(WstringData)
 public:
  WstringData() = default;
  WstringData(const char16_t* text, const char* name);
  ~WstringData() override;
  bool describe(System& system, FieldVisitor& visitor) override;
  bool setFloat(System& system, float value) override;
  bool setString(System&, const char* text) override;
  bool setWstring(System&, const char16_t* text) override;
  float getFloat(System&) override;
  int getChar(System&, int position) override;
  const char16_t* text() const { return m_text; }

 private:
  char16_t* m_text = nullptr;
};

// A float as text data stores it: 7 decimals.
void storedFloatText(float value, char* out);

}  // namespace orka::glyx
