#pragma once
// Memory accounting: the resource subsystems add and remove the bytes of what
// they load under a category, a sub-category and an item name; the report
// sums them by category and by group (graphics, instances, other) against the
// machine's used memory. Keys are ordered as plain byte strings. Main thread only.
#include <cstdint>
#include <map>
#include <string>

namespace orka::tes2 {

class MemoryAccounting {
 public:
  struct Item {
    int32_t bytes = 0;
    int32_t count = 0;
  };
  using SubCategory = std::map<std::string, Item>;
  using Category = std::map<std::string, SubCategory>;

  // Adds the bytes and one to the item's count.
  void add(const char* category, const char* subCategory, const std::string& item, int32_t bytes);
  // Takes the bytes and one off the item's count; refused with a message when
  // the item has nothing counted, so a count never goes below 0.
  bool remove(const char* category, const char* subCategory, const std::string& item, int32_t bytes);

  // selector -1: everything; 0: categories and sub-categories; 1..10000: that
  // one sub-category with its items; above 10000: categories and the totals.
  std::string report(int selector) const;

  // The stored key of a category: "G ", "I " or "O " before the name.
  static std::string categoryKey(const char* category);

  const std::map<std::string, Category>& table() const { return m_table; }
  void clear() { m_table.clear(); }

 private:
  std::map<std::string, Category> m_table;
};

// The process's table, created on first use.
MemoryAccounting& memoryAccounting();

}  // namespace orka::tes2
