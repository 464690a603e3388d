#pragma once
// The System's tree of named objects under slash-separated paths. In each
// directory the directories come first, then the objects, each ascending by
// name (byte-wise, case-sensitive). Entries never own the objects.
#include <functional>
#include <string>

namespace orka::glyx {

class Object;

class Registry {
 public:
  Registry();
  ~Registry();
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  Object* find(const char* path) const;
  // Adds the object under its own name to the directory at path, creating
  // missing directories; path none or "" is the root.
  bool add(Object* object, const char* directoryPath);
  bool place(Object* object, const char* path);
  std::string pathOf(const Object* object) const;
  bool remove(const Object* object);
  void forEachEntry(const char* directoryPath,
                    const std::function<void(const char* name, Object* object)>& visit) const;
  void forEachObject(const std::function<void(Object*)>& visit) const;

  static constexpr size_t c_maxFindSegment = 127;
  static constexpr size_t c_maxSegment = 255;

 private:
  struct Entry;
  Entry* findDirectory(const char* path, bool create);
  void insertObject(Entry* directory, Object* object);
  Entry* m_root;
};

}  // namespace orka::glyx
