#include "engine/core/Debug.h"

#include <forward_list>
#include <vector>

#include "engine/core/StringUtil.h"

namespace orka::tes2 {

namespace {

constexpr uint32_t c_filterBuckets = 3011;

// Chained hash set of directory names. Names compare without regard to case,
// like every other console name: "Core" must match the folder "core".
class DirectorySet {
 public:
  DirectorySet() : m_buckets(c_filterBuckets) {}
  bool contains(const std::string& name) const {
    for (const auto& n : bucket(name))
      if (equalsNoCase(n, name)) return true;
    return false;
  }
  void add(const std::string& name) {
    if (!contains(name)) bucket(name).push_front(name);
  }
  void remove(const std::string& name) {
    bucket(name).remove_if([&](const std::string& n) { return equalsNoCase(n, name); });
  }
  void clear() {
    for (auto& b : m_buckets) b.clear();
  }

 private:
  std::forward_list<std::string>& bucket(const std::string& name) {
    return m_buckets[hashStringNoCase(name) % c_filterBuckets];
  }
  const std::forward_list<std::string>& bucket(const std::string& name) const {
    return m_buckets[hashStringNoCase(name) % c_filterBuckets];
  }
  std::vector<std::forward_list<std::string>> m_buckets;
};

struct Filters {
  DebugHandler handlers[c_debugLevelCount] = {};
  bool allOn[c_debugLevelCount] = {true, true, true, true, true, true};
  DirectorySet exceptions[c_debugLevelCount];
};

Filters& filters() {
  static Filters s_filters;
  return s_filters;
}

bool validLevel(int level) { return level >= 0 && level < c_debugLevelCount; }

bool refuseLevel(int level, const char* operation) {
  if (validLevel(level)) return false;
  ORKA_LOG(DTError) << "Debug." << operation << ": level " << level << " is outside 0 to 5";
  return true;
}

}  // namespace

DebugMessage::DebugMessage(int level, const char* sourcePath, int line, const char* expression)
    : m_level(level),
      m_sourcePath(sourcePath ? sourcePath : ""),
      m_expression(expression ? expression : ""),
      m_line(line) {}

DebugMessage::~DebugMessage() {
  if (!validLevel(m_level)) return;
  Filters& f = filters();
  DebugHandler handler = f.handlers[m_level];
  if (!handler) return;
  std::string directory, fileName;
  splitSourcePath(m_sourcePath, directory, fileName);
  bool listed = f.exceptions[m_level].contains(directory);
  if (f.allOn[m_level] == listed) return;
  handler(m_level, directory, fileName, m_line, m_expression, m_stream.str(), m_sourcePath);
}

void setDebugHandler(int level, DebugHandler handler) {
  if (refuseLevel(level, "setDebugHandler")) return;
  filters().handlers[level] = handler;
}

bool turnOnAllDebug(int level) {
  if (refuseLevel(level, "turnOnAllDebug")) return false;
  filters().allOn[level] = true;
  filters().exceptions[level].clear();
  return true;
}

bool turnOffAllDebug(int level) {
  if (refuseLevel(level, "turnOffAllDebug")) return false;
  filters().allOn[level] = false;
  filters().exceptions[level].clear();
  return true;
}

bool turnOnDebug(int level, const std::string& directory) {
  if (refuseLevel(level, "turnOnDebug")) return false;
  Filters& f = filters();
  if (f.allOn[level])
    f.exceptions[level].remove(directory);
  else
    f.exceptions[level].add(directory);
  return true;
}

bool turnOffDebug(int level, const std::string& directory) {
  if (refuseLevel(level, "turnOffDebug")) return false;
  Filters& f = filters();
  if (f.allOn[level])
    f.exceptions[level].add(directory);
  else
    f.exceptions[level].remove(directory);
  return true;
}

void splitSourcePath(const std::string& path, std::string& directory, std::string& fileName) {
  size_t last = path.find_last_of("\\/");
  if (last == std::string::npos) {
    directory = fileName = path;
    return;
  }
  fileName = path.substr(last + 1);
  size_t before = last == 0 ? std::string::npos : path.find_last_of("\\/", last - 1);
  size_t start = before == std::string::npos ? 0 : before + 1;
  directory = path.substr(start, last - start);
}

uint32_t hashStringNoCase(const char* text, size_t length) {
  uint32_t h = 0, s = 0x38462, t = 0x9ba2;
  for (size_t i = 0; i < length; ++i) {
    uint32_t c = static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(text[i])));
    if (c >= 0x61 && c <= 0x7a) c -= 0x20;
    uint32_t a = c << ((s & 7) - (t & 7) + 16);
    uint32_t b = h << ((t & 3) - (s & 3) + 15);
    h = h + (((a + b) >> 14) | static_cast<uint32_t>(i));
    s -= 0x76dcbacc;
    t += 0x57542289;
  }
  return h + (h >> 16);
}

bool isDebugLevelBuilt(int level) {
  if (isLauncherProfile()) return true;
  return level == DTError || level == DTLog;
}

std::string treeRelativePath(const std::string& sourcePath) {
  // This file's own path, less its place in the tree, is the tree's root as
  // the compiler saw it ("../", "/home/me/kestal/"): every file of the build
  // is named from the same folder.
  static const std::string s_root = [] {
    const std::string self = __FILE__;
    const std::string own = "engine/core/Debug.cpp";
    return self.size() >= own.size() && self.compare(self.size() - own.size(), own.size(), own) == 0
               ? self.substr(0, self.size() - own.size())
               : std::string();
  }();
  if (!s_root.empty() && sourcePath.compare(0, s_root.size(), s_root) == 0) return sourcePath.substr(s_root.size());
  return sourcePath;
}

}  // namespace orka::tes2
