#include "glyx/ClassInfo.h"

#include <cstring>

namespace orka::glyx {
namespace {

// Constant-initialised, so records registered from any static initialiser see it.
ClassInfo* g_classList = nullptr;

int compareNames(const char* a, const char* b) {
  return std::strcmp(a, b);  // strcmp compares as unsigned char
}

}  // namespace

ClassInfo::ClassInfo(const char* fullName) : m_fullName(fullName) {
  const char* colon = std::strrchr(fullName, ':');
  m_shortOffset = colon ? static_cast<size_t>(colon - fullName + 1) : 0;
  ClassInfo* previous = nullptr;
  for (ClassInfo* at = g_classList; at && compareNames(getShortName(), at->getShortName()) >= 0;
       at = at->m_next)
    previous = at;
  if (previous) {
    m_next = previous->m_next;
    previous->m_next = this;
  } else {
    m_next = g_classList;
    g_classList = this;
  }
}

ClassInfo::~ClassInfo() { m_valid = false; }

ClassInfo* firstClass() { return g_classList; }

ClassInfo* findClass(const char* name) {
  if (!name) return nullptr;
  for (ClassInfo* at = g_classList; at; at = at->getNext())
    if (std::strcmp(at->getFullName(), name) == 0) return at;
  for (ClassInfo* at = g_classList; at; at = at->getNext())
    if (std::strcmp(at->getShortName(), name) == 0) return at;
  return nullptr;
}

bool isDerivedFrom(const ClassInfo* cls, const ClassInfo* base) {
  if (!base) return true;
  for (const ClassInfo* at = cls; at; at = at->getParent())
    if (at == base) return true;
  return false;
}

}  // namespace orka::glyx
