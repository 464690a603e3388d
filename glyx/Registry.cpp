#include "glyx/Registry.h"

#include <cstring>

#include "glyx/Memory.h"
#include "glyx/Object.h"

namespace orka::glyx {

struct Registry::Entry {
  Entry* next = nullptr;
  Entry* child = nullptr;  // directories
  char* name = nullptr;    // directories; the root has none
  Object* object = nullptr;
  bool directory = false;

  const char* entryName() const { return directory ? name : object ? object->getName() : nullptr; }

  ~Entry() {
    freeText(name);
    // Sibling chains are deleted iteratively, so long directories cost no stack.
    while (Entry* sibling = next) {
      next = sibling->next;
      sibling->next = nullptr;
      delete sibling;
    }
    delete child;
  }
};

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

const char* findSeparator(const char* path) {
  for (; *path; ++path)
    if (isSeparator(*path)) return path;
  return nullptr;
}

int compareNames(const char* a, const char* b) { return std::strcmp(a ? a : "", b ? b : ""); }

bool sameName(const char* name, const char* segment, size_t length) {
  return name && std::strlen(name) == length && std::memcmp(name, segment, length) == 0;
}

}  // namespace

Registry::Registry() : m_root(new Entry) { m_root->directory = true; }

Registry::~Registry() { delete m_root; }

Object* Registry::find(const char* path) const {
  if (!path) return nullptr;
  const Entry* directory = m_root;
  // Descend one directory per segment; an object matches only the last one.
  for (;;) {
    const char* separator = findSeparator(path);
    if (!separator) {
      if (!*path) return nullptr;
      for (const Entry* at = directory->child; at; at = at->next)
        if (!at->directory && compareNames(at->entryName(), path) == 0) return at->object;
      return nullptr;
    }
    size_t length = static_cast<size_t>(separator - path);
    if (length > c_maxFindSegment) return nullptr;
    const Entry* next = nullptr;
    for (const Entry* at = directory->child; at && !next; at = at->next)
      if (at->directory && sameName(at->name, path, length)) next = at;
    if (!next) return nullptr;
    directory = next;
    path = separator + 1;
  }
}

Registry::Entry* Registry::findDirectory(const char* path, bool create) {
  if (!path || !*path) return nullptr;
  Entry* directory = m_root;
  while (true) {
    const char* separator = findSeparator(path);
    size_t length = separator ? static_cast<size_t>(separator - path) : std::strlen(path);
    if (length == 0 || length > c_maxSegment) return nullptr;
    Entry* found = nullptr;
    Entry** insertAt = &directory->child;
    for (Entry* at = directory->child; at; at = at->next) {
      if (sameName(at->entryName(), path, length)) {
        if (!at->directory) return nullptr;  // an object stands where a directory should
        found = at;
        break;
      }
    }
    if (!found) {
      if (!create) return nullptr;
      std::string name(path, length);
      while (*insertAt && (*insertAt)->directory && compareNames((*insertAt)->name, name.c_str()) <= 0)
        insertAt = &(*insertAt)->next;
      found = new Entry;
      found->directory = true;
      found->name = copyText(name.c_str());
      found->next = *insertAt;
      *insertAt = found;
    }
    directory = found;
    if (!separator) return directory;
    path = separator + 1;
    if (!*path) return nullptr;
  }
}

bool Registry::add(Object* object, const char* directoryPath) {
  if (!object || !object->getName()) return false;
  Entry* directory = directoryPath && *directoryPath ? findDirectory(directoryPath, true) : m_root;
  if (!directory) return false;
  insertObject(directory, object);
  return true;
}

// Before the first object entry whose name compares greater; no check for an equal one.
void Registry::insertObject(Entry* directory, Object* object) {
  Entry** insertAt = &directory->child;
  while (*insertAt && ((*insertAt)->directory || compareNames((*insertAt)->entryName(), object->getName()) <= 0))
    insertAt = &(*insertAt)->next;
  auto* entry = new Entry;
  entry->object = object;
  entry->next = *insertAt;
  *insertAt = entry;
}

bool Registry::place(Object* object, const char* path) {
  if (!object || !path) return false;
  const char* last = nullptr;
  for (const char* at = path; *at; ++at)
    if (isSeparator(*at)) last = at;
  const char* name = last ? last + 1 : path;
  if (!*name) return false;
  Entry* directory = m_root;
  if (last) {
    size_t length = static_cast<size_t>(last - path);
    if (length <= c_maxSegment) {
      std::string part(path, length);
      if (Entry* found = findDirectory(part.c_str(), true)) directory = found;
    }
  }
  for (Entry* at = directory->child; at; at = at->next)
    if (!at->directory && compareNames(at->entryName(), name) == 0) return at->object == object;
  bool wasNamed = object->getName() != nullptr;
  std::string newName(name);
  if (!object->setName(newName.c_str())) return false;
  if (wasNamed) {
    // Its old entry sorts by the old name: take it out and put it back in order.
    remove(object);
  }
  insertObject(directory, object);
  return true;
}

std::string Registry::pathOf(const Object* object) const {
  std::string path;
  struct Walk {
    static bool in(const Entry* directory, const Object* object, std::string& path) {
      for (const Entry* at = directory->child; at; at = at->next) {
        if (at->directory) {
          size_t before = path.size();
          path += at->name;
          path += '/';
          if (in(at, object, path)) return true;
          path.resize(before);
        } else if (at->object == object) {
          path += at->entryName();
          return true;
        }
      }
      return false;
    }
  };
  if (!object || !Walk::in(m_root, object, path)) return std::string();
  return path;
}

bool Registry::remove(const Object* object) {
  struct Walk {
    static bool in(Entry* directory, const Object* object) {
      for (Entry** at = &directory->child; *at; at = &(*at)->next) {
        Entry* entry = *at;
        if (entry->directory) {
          if (in(entry, object)) return true;
        } else if (entry->object == object) {
          *at = entry->next;
          entry->next = nullptr;
          delete entry;
          return true;
        }
      }
      return false;
    }
  };
  return object && Walk::in(m_root, object);
}

void Registry::forEachEntry(const char* directoryPath,
                            const std::function<void(const char*, Object*)>& visit) const {
  const Entry* directory =
      directoryPath && *directoryPath ? const_cast<Registry*>(this)->findDirectory(directoryPath, false) : m_root;
  if (!directory) return;
  for (const Entry* at = directory->child; at; at = at->next)
    visit(at->entryName(), at->directory ? nullptr : at->object);
}

void Registry::forEachObject(const std::function<void(Object*)>& visit) const {
  struct Walk {
    static void in(const Entry* directory, const std::function<void(Object*)>& visit) {
      for (const Entry* at = directory->child; at; at = at->next) {
        if (at->directory) in(at, visit);
        else if (at->object) visit(at->object);
      }
    }
  };
  Walk::in(m_root, visit);
}

}  // namespace orka::glyx
