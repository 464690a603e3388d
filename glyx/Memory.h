#pragma once
// The GUI library's one allocation and one free entry, and the owned heap texts
// (names, string fields) built on them.
#include <cstddef>

namespace orka::glyx {

void* allocate(size_t size);
void deallocate(void* block);  // null is ignored

// Heap copies owned by the caller; null and "" both copy to null where noted.
char* copyText(const char* text);               // null for null
char16_t* copyWideText(const char16_t* text);   // null for null
void freeText(char* text);
void freeText(char16_t* text);
size_t wideLength(const char16_t* text);

// A name owned by the object that holds it, freed with it.
class OwnedName {
 public:
  OwnedName() = default;
  explicit OwnedName(const char* text) : m_text(copyText(text)) {}
  ~OwnedName() { freeText(m_text); }
  OwnedName(const OwnedName&) = delete;
  OwnedName& operator=(const OwnedName&) = delete;
  const char* get() const { return m_text; }
  void set(const char* text);

 private:
  char* m_text = nullptr;
};

}  // namespace orka::glyx
