#pragma once
// The object manager's name table: 3011 buckets of singly linked entries, new
// entries at the head of their bucket, names compared without regard to case.
// The first object entered under a name keeps it.
#include <cstdint>
#include <memory>
#include <string>

namespace orka::tes2::world {

class IObject;

class NameTable {
 public:
  static constexpr uint32_t c_bucketCount = 3011;

  NameTable();
  ~NameTable();
  NameTable(const NameTable&) = delete;
  NameTable& operator=(const NameTable&) = delete;

  static uint32_t hash(const std::string& name);

  // Nothing when an entry of that name (any case) exists.
  void add(const std::string& name, IObject* object);
  // Removes the first entry of that name that holds the object.
  void remove(const std::string& name, IObject* object);
  IObject* find(const std::string& name) const;
  void clear();

 private:
  struct Entry {
    Entry* next;
    std::string name;
    IObject* object;
  };
  std::unique_ptr<Entry*[]> m_buckets;
};

}  // namespace orka::tes2::world
