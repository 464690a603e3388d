#include "engine/core/Lexicon.h"

#include <cstdio>

#include "engine/core/ByteOrder.h"
#include "engine/core/Debug.h"
#include "engine/core/ModuleBase.h"
#include "engine/core/StringUtil.h"
#include "platform/sys/Path.h"

namespace orka::tes2 {

namespace {

inline char foldLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// A stored zero-ended key against a key, ASCII letters without regard to case.
bool keyEquals(const char* stored, const std::string& key) {
  size_t i = 0;
  for (; i < key.size(); ++i)
    if (stored[i] == 0 || foldLower(stored[i]) != foldLower(key[i])) return false;
  return stored[i] == 0;
}

uint32_t readU32(const std::vector<uint8_t>& bytes, size_t at) {
  return getLE32(bytes.data() + at);
}

bool readWholeFile(const std::string& path, std::vector<uint8_t>& out) {
  // Straight from the disk, not through the file manager: names in any case.
  FILE* file = std::fopen(platform::resolvePath(path).c_str(), "rb");
  if (!file) return false;
  out.clear();
  uint8_t chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) out.insert(out.end(), chunk, chunk + n);
  std::fclose(file);
  return true;
}

// Reads the cells of a lexicon file one at a time; never past its end.
class CellReader {
 public:
  explicit CellReader(const std::vector<uint8_t>& file) : m_file(file), m_at(8) {}
  bool atEnd() const { return m_at + 1 >= m_file.size(); }
  // One cell up to and including its 0 unit, as both bytes of every unit (wide)
  // or only the low byte. False, with the rest of the file consumed, when the
  // file ends before the 0 unit.
  bool readCell(bool wide, std::vector<uint8_t>& cell) {
    cell.clear();
    while (m_at + 1 < m_file.size()) {
      uint8_t low = m_file[m_at], high = m_file[m_at + 1];
      m_at += 2;
      cell.push_back(low);
      if (wide) cell.push_back(high);
      if (low == 0 && high == 0) return true;
    }
    m_at = m_file.size();
    return false;
  }

 private:
  const std::vector<uint8_t>& m_file;
  size_t m_at;
};

}  // namespace

Lexicon::Lexicon() : m_buckets(BucketCount) {}

IBase* Lexicon::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_ILexicon) return this;
  return nullptr;
}

int Lexicon::bucketOf(const std::string& key) {
  int sum = 0;
  for (char c : key) sum = (sum + static_cast<int8_t>(foldLower(c))) & (BucketCount - 1);
  return sum;
}

void Lexicon::clear() {
  for (auto& bucket : m_buckets) bucket.clear();
  m_language.clear();
  m_pool.clear();
  m_pool.shrink_to_fit();
}

size_t Lexicon::entryCount() const {
  size_t n = 0;
  for (const auto& bucket : m_buckets) n += bucket.size();
  return n;
}

bool Lexicon::load(const std::string& fileName, const std::string& languageName) {
  return load(fileName, languageName, LoadRules());
}

bool Lexicon::load(const std::string& fileName, const std::string& languageName, const LoadRules& rules) {
  clear();
  std::vector<uint8_t> file;
  if (!readWholeFile(fileName, file)) return false;
  return loadFromMemory(file, languageName, rules);
}

bool Lexicon::loadFromMemory(const std::vector<uint8_t>& file, const std::string& languageName,
                             const LoadRules& rules) {
  clear();
  if (file.size() < 8) return false;
  const int32_t rowCount = static_cast<int32_t>(readU32(file, 0));
  const int32_t columnCount = static_cast<int32_t>(readU32(file, 4));
  int languageColumn = -1;
  uint64_t counted = 0;   // every byte the cells asked to append
  size_t poolCapacity = 0;
  bool inOrder = true;
  bool poolFull = false;
  CellReader reader(file);
  std::vector<uint8_t> cell;

  auto append = [&](const std::vector<uint8_t>& bytes) {
    counted += bytes.size();
    if (m_pool.size() + bytes.size() > poolCapacity) {
      poolFull = true;
      return false;
    }
    m_pool.insert(m_pool.end(), bytes.begin(), bytes.end());
    return true;
  };

  for (int32_t row = 0; row < rowCount && inOrder && !poolFull; ++row) {
    if (row == 1 && languageColumn < 0) {
      inOrder = false;
      break;
    }
    if (reader.atEnd()) break;
    int64_t rowKey = -1;
    for (int32_t column = 0; column < columnCount && !poolFull; ++column) {
      // Nothing is left to read: the rest of the row cannot hold a cell.
      if (reader.atEnd()) break;
      if (!reader.readCell(row > 0 && column > 0, cell)) continue;
      if (row == 0) {
        if (languageColumn < 0 && equalsNoCase(reinterpret_cast<const char*>(cell.data()), languageName)) {
          languageColumn = column;
          // The sizes sit at the end of the file; sizes that the file cannot
          // hold, or a footer that does not fit, leave the block short and the
          // load ends with the memory failure message.
          int64_t declared = 0;
          uint64_t footer = 4ull * static_cast<uint64_t>(columnCount);
          if (footer + 8 <= file.size()) {
            size_t base = file.size() - footer;
            declared = static_cast<int64_t>(static_cast<int32_t>(readU32(file, base))) +
                       static_cast<int32_t>(readU32(file, base + 4ull * column));
          }
          if (declared < 0) declared = 0;
          poolCapacity = static_cast<size_t>(std::min<int64_t>(declared, static_cast<int64_t>(file.size())));
          m_pool.reserve(poolCapacity);
        }
      } else if (column == 0) {
        uint32_t at = static_cast<uint32_t>(m_pool.size());
        if (append(cell)) {
          rowKey = at;
          if (rules.onKey) rules.onKey(reinterpret_cast<const char*>(m_pool.data() + at));
        }
      } else if (column == languageColumn && rowKey >= 0) {
        uint32_t at = static_cast<uint32_t>(m_pool.size());
        if (append(cell)) {
          std::string key(reinterpret_cast<const char*>(m_pool.data() + rowKey));
          m_buckets[bucketOf(key)].push_back({static_cast<uint32_t>(rowKey), at});
        }
      }
    }
  }
  if (counted > poolCapacity)
    ORKA_LOG(DTError) << formatString("Lexicon memory failure %d %d", static_cast<int>(counted),
                                      static_cast<int>(poolCapacity));
  if (!inOrder || (poolFull && rules.overflowFails)) {
    clear();
    return false;
  }
  // A block too small for the file keeps the entries that fit completely.
  m_language = languageName;
  return true;
}

std::u16string Lexicon::textAt(uint32_t offset) const {
  std::u16string text;
  for (size_t at = offset; at + 1 < m_pool.size(); at += 2) {
    char16_t unit = static_cast<char16_t>(m_pool[at] | m_pool[at + 1] << 8);
    if (unit == 0) break;
    text.push_back(unit);
  }
  return text;
}

bool Lexicon::lookupWide(const std::string& key, std::u16string& out) {
  for (const Entry& entry : m_buckets[bucketOf(key)]) {
    if (keyEquals(reinterpret_cast<const char*>(m_pool.data() + entry.key), key)) {
      out = textAt(entry.text);
      return true;
    }
  }
  return false;
}

bool Lexicon::lookup(const std::string& key, std::string& out) {
  std::u16string wide;
  if (!lookupWide(key, wide)) return false;
  std::string narrow;
  for (char16_t unit : wide) {
    if (unit > 0xff) return false;
    if (narrow.size() < 1023) narrow.push_back(static_cast<char>(unit));
  }
  out = narrow;
  return true;
}

void Lexicon::getCharacterSet(std::u16string& out) {
  std::vector<bool> used(65536, false);
  for (const auto& bucket : m_buckets)
    for (const Entry& entry : bucket)
      for (char16_t unit : textAt(entry.text)) used[unit] = true;
  out.clear();
  for (uint32_t unit = 1; unit < 65536; ++unit)
    if (used[unit]) out.push_back(static_cast<char16_t>(unit));
  out.push_back(0);
}

ClassEntry lexiconClassEntry() {
  return {CID_Lexicon, "orka.tes2.tool.Lexicon.Excel", createObject<Lexicon>};
}

namespace {

class LexiconModule final : public RefCountedModule {
 public:
  void getClassList(std::vector<ClassEntry>& list) override { list.push_back(lexiconClassEntry()); }
};

}  // namespace

IModule* createLexiconModule() { return new LexiconModule(); }

}  // namespace orka::tes2
