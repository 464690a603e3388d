#include "glyx/Memory.h"

#include <cstring>
#include <new>

namespace orka::glyx {

void* allocate(size_t size) { return ::operator new(size); }

void deallocate(void* block) { ::operator delete(block); }

char* copyText(const char* text) {
  if (!text) return nullptr;
  size_t length = std::strlen(text);
  char* copy = static_cast<char*>(allocate(length + 1));
  std::memcpy(copy, text, length + 1);
  return copy;
}

size_t wideLength(const char16_t* text) {
  size_t length = 0;
  if (text)
    while (text[length]) ++length;
  return length;
}

char16_t* copyWideText(const char16_t* text) {
  if (!text) return nullptr;
  size_t length = wideLength(text);
  auto* copy = static_cast<char16_t*>(allocate((length + 1) * sizeof(char16_t)));
  std::memcpy(copy, text, (length + 1) * sizeof(char16_t));
  return copy;
}

void freeText(char* text) { deallocate(text); }
void freeText(char16_t* text) { deallocate(text); }

void OwnedName::set(const char* text) {
  char* copy = copyText(text);
  freeText(m_text);
  m_text = copy;
}

}  // namespace orka::glyx
