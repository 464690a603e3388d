#include "engine/world/NameTable.h"

#include <strings.h>

namespace orka::tes2::world {

namespace {
bool sameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}
}  // namespace

NameTable::NameTable() : m_buckets(new Entry*[c_bucketCount]()) {}

NameTable::~NameTable() { clear(); }

uint32_t NameTable::hash(const std::string& name) {
  uint32_t h = 0;
  uint32_t s = 0x38462;
  uint32_t t = 0x9BA2;
  for (size_t i = 0; i < name.size(); ++i) {
    int32_t c = static_cast<signed char>(name[i]);
    if (c >= 'a' && c <= 'z') c -= 32;
    uint32_t a = ((s & 7) - (t & 7) + 16) % 32;
    uint32_t b = ((t & 3) - (s & 3) + 15) % 32;
    h += (((static_cast<uint32_t>(c) << a) + (h << b)) >> 14) | static_cast<uint32_t>(i);
    s -= 0x76DCBACC;
    t += 0x57542289;
  }
  return (h + (h >> 16)) % c_bucketCount;
}

void NameTable::add(const std::string& name, IObject* object) {
  Entry*& head = m_buckets[hash(name)];
  for (Entry* e = head; e; e = e->next)
    if (sameName(e->name, name)) return;
  head = new Entry{head, name, object};
}

void NameTable::remove(const std::string& name, IObject* object) {
  for (Entry** link = &m_buckets[hash(name)]; *link; link = &(*link)->next) {
    Entry* e = *link;
    if (e->object == object && sameName(e->name, name)) {
      *link = e->next;
      delete e;
      return;
    }
  }
}

IObject* NameTable::find(const std::string& name) const {
  for (Entry* e = m_buckets[hash(name)]; e; e = e->next)
    if (sameName(e->name, name)) return e->object;
  return nullptr;
}

void NameTable::clear() {
  for (uint32_t i = 0; i < c_bucketCount; ++i) {
    Entry* e = m_buckets[i];
    while (e) {
      Entry* next = e->next;
      delete e;
      e = next;
    }
    m_buckets[i] = nullptr;
  }
}

}  // namespace orka::tes2::world
