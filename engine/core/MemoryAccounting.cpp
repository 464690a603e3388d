#include "engine/core/MemoryAccounting.h"

#include <cstring>

#include "engine/core/Debug.h"
#include "engine/core/MemoryStatus.h"
#include "engine/core/StringUtil.h"

namespace orka::tes2 {

namespace {

const char* const c_graphicsCategories[] = {"Texture",   "VertexBlock",      "IndexBlock",
                                            "Animation", "Collision",        "GeometryTemplate",
                                            "ObjectTemplate", "Effect"};
const char* const c_instanceCategories[] = {"ObjectInstance", "MiscInstances", "PhysicInstance",
                                            "GeometryInstance"};

bool isOneOf(const char* name, const char* const* names, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (std::strcmp(name, names[i]) == 0) return true;
  return false;
}

// An item whose count is 0 has no average to show.
double average(int32_t bytes, int32_t count) {
  return count != 0 ? static_cast<double>(bytes) / count : 0.0;
}

}  // namespace

MemoryAccounting& memoryAccounting() {
  static MemoryAccounting table;
  return table;
}

std::string MemoryAccounting::categoryKey(const char* category) {
  const char* prefix = "O ";
  if (isOneOf(category, c_graphicsCategories, std::size(c_graphicsCategories)))
    prefix = "G ";
  else if (isOneOf(category, c_instanceCategories, std::size(c_instanceCategories)))
    prefix = "I ";
  return std::string(prefix) + category;
}

void MemoryAccounting::add(const char* category, const char* subCategory, const std::string& item,
                           int32_t bytes) {
  Item& entry = m_table[categoryKey(category)][subCategory][item];
  entry.bytes += bytes;
  entry.count += 1;
}

bool MemoryAccounting::remove(const char* category, const char* subCategory, const std::string& item,
                              int32_t bytes) {
  Item* entry = nullptr;
  if (auto c = m_table.find(categoryKey(category)); c != m_table.end())
    if (auto sub = c->second.find(subCategory); sub != c->second.end())
      if (auto found = sub->second.find(item); found != sub->second.end()) entry = &found->second;
  if (!entry || entry->count <= 0) {
    ORKA_LOG(DTError) << "Memory accounting: " << category << "/" << subCategory << "/" << item
                      << " removed more often than added";
    return false;
  }
  entry->bytes -= bytes;
  entry->count -= 1;
  return true;
}

std::string MemoryAccounting::report(int selector) const {
  const double used = static_cast<double>(getSystemMemoryStatus().used);
  const bool summary = selector < 1 || selector > 10000;
  double groups[3] = {0, 0, 0};  // G, I, O
  double accounted = 0;
  int index = 1;
  std::string out;
  for (const auto& [categoryName, subCategories] : m_table) {
    int32_t categoryBytes = 0, categoryCount = 0;
    std::string categoryText;
    for (const auto& [subName, items] : subCategories) {
      int32_t subBytes = 0, subCount = 0;
      std::string subText;
      for (const auto& [itemName, entry] : items) {
        if (entry.bytes == 0) continue;
        if (selector == -1 || selector == index)
          subText += formatString("            %-30s  num: %-5d avgSize %-9.1f totSize: %-5.1fk\n",
                                  itemName.c_str(), entry.count, average(entry.bytes, entry.count),
                                  entry.bytes / 1024.0);
        subCount += entry.count;
        subBytes += entry.bytes;
      }
      if (subBytes != 0 && (selector < 1 || selector == index)) {
        categoryText += formatString("%-3d   %-30s  num: %-5d avgSize %-9.1f totSize: %-5.1fk\n", index,
                                     subName.c_str(), subCount, average(subBytes, subCount),
                                     subBytes / 1024.0);
        categoryText += subText;
      }
      categoryBytes += subBytes;
      categoryCount += subCount;
      ++index;
    }
    if (categoryBytes != 0 && summary)
      out += formatString("%-30s  num: %-5d avgSize %-9.1f totSize: %-5.1fk\n", categoryName.c_str(),
                          categoryCount, average(categoryBytes, categoryCount), categoryBytes / 1024.0);
    out += categoryText;
    accounted += categoryBytes;
    char group = categoryName.empty() ? 'O' : categoryName[0];
    groups[group == 'G' ? 0 : group == 'I' ? 1 : 2] += categoryBytes;
  }
  if (summary) {
    auto share = [used](double bytes) { return used != 0 ? bytes * 100.0 / used : 0.0; };
    out += formatString("Graphics memory:    %-9.1fk (%.1f%%)\n", groups[0] / 1024.0, share(groups[0]));
    out += formatString("Instance memory:    %-9.1fk (%.1f%%)\n", groups[1] / 1024.0, share(groups[1]));
    out += formatString("Other memory:       %-9.1fk (%.1f%%)\n", groups[2] / 1024.0, share(groups[2]));
    out += formatString("Unknown memory:     %-9.1fk (%.1f%%)\n", (used - accounted) / 1024.0,
                        share(used - accounted));
    out += formatString("Total memory:       %-9.1fk\n", used / 1024.0);
  }
  return out;
}

}  // namespace orka::tes2
