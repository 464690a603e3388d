#include "glyx/Data.h"

#include "glyx/System.h"

namespace orka::glyx {

ORKA_GLYX_DEFINE_CLASS(Data, Object)
ORKA_GLYX_DEFINE_CLASS(Function, Object)
ORKA_GLYX_DEFINE_CLASS(Action, Object)

bool Data::setFloatAt(System& system, int, float value) {
  setFloat(system, value);
  return true;
}

bool Data::setWstringAt(System& system, int, const char16_t* text) {
  setWstring(system, text);
  return true;
}

bool Data::setStringAt(System& system, int, const char* text) {
  setString(system, text);
  return true;
}

bool Data::setWstring(System& system, const char16_t* text) {
  char narrow[c_narrowBufferSize];
  int length = 0;
  if (text) {
    while (text[length] && length < c_narrowBufferSize - 1) {
      narrow[length] = static_cast<char>(text[length] & 0xff);
      ++length;
    }
    if (text[length]) system.log("Glyx: Warning: Data::set, string is longer than buffer");
  }
  narrow[length] = 0;
  setString(system, narrow);
  return true;
}

namespace {
template <class Char>
int copyTextForm(System& system, Data& data, Char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  for (int i = 0; i < size; ++i) {
    buffer[i] = static_cast<Char>(data.getChar(system, i));
    if (buffer[i] == 0) return i;
  }
  buffer[size - 1] = 0;
  return size;
}
}  // namespace

int Data::getText(System& system, char* buffer, int size) { return copyTextForm(system, *this, buffer, size); }

int Data::getWideText(System& system, char16_t* buffer, int size) {
  return copyTextForm(system, *this, buffer, size);
}

int Data::getTextLength(System& system) {
  int length = 0;
  while (getChar(system, length)) ++length;
  return length;
}

bool Function::call(System& system) {
  if (getName()) system.log("Glyx: FunctionCall: %s", getName());
  return true;
}

}  // namespace orka::glyx
