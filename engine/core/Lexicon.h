#pragma once
// Lexicon files: a table of 16-bit text cells whose first column holds the keys
// and whose further columns hold the texts of one language each. A Lexicon
// keeps the keys and the texts of one language, in one block sized from what
// the file announces, and answers lookups by key without regard to case.
//
// File layout (little-endian, no magic):
//   int32 rowCount (header row included), int32 columnCount (key column included)
//   cells row by row: 16-bit units ending in a 0 unit
//   int32 columnSizes[columnCount] at the end: the bytes each column takes once
//   loaded (a key: its length + 1; a text: 2 x (its length + 1), summed over rows)
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ClassManager.h"
#include "engine/core/IBase.h"
#include "engine/core/RefCounted.h"

namespace orka::tes2 {

constexpr InterfaceId IID_ILexicon = 850002;
constexpr ClassId CID_Lexicon = 850003;

class ILexicon : public IBase {
 public:
  // Replaces the content with the named language's column of the file.
  virtual bool load(const std::string& fileName, const std::string& languageName) = 0;
  // The text of a key as 8-bit text; false when it has none or it holds a
  // character beyond U+00FF.
  virtual bool lookup(const std::string& key, std::string& out) = 0;
  virtual bool lookupWide(const std::string& key, std::u16string& out) = 0;
  // Every distinct unit of the loaded texts in ascending order, then one 0 unit.
  virtual void getCharacterSet(std::u16string& out) = 0;
};

// How strict a load is. By default a block too small for the file keeps the
// entries that fit; the menus' tables refuse such a file whole.
struct LexiconLoadRules {
  bool overflowFails = false;
  void (*onKey)(const char* key) = nullptr;  // each key as it is stored
};

class Lexicon : public RefCounted<ILexicon> {
 public:
  static constexpr int BucketCount = 1024;
  using LoadRules = LexiconLoadRules;

  Lexicon();
  IBase* queryInterface(InterfaceId iid) override;

  bool load(const std::string& fileName, const std::string& languageName) override;
  bool load(const std::string& fileName, const std::string& languageName, const LoadRules& rules);
  // The same from the bytes of a file already read.
  bool loadFromMemory(const std::vector<uint8_t>& file, const std::string& languageName,
                      const LoadRules& rules = LoadRules());
  bool lookup(const std::string& key, std::string& out) override;
  bool lookupWide(const std::string& key, std::u16string& out) override;
  void getCharacterSet(std::u16string& out) override;

  const std::string& language() const { return m_language; }
  size_t poolSize() const { return m_pool.size(); }
  size_t entryCount() const;

  static int bucketOf(const std::string& key);

 private:
  ~Lexicon() override = default;
  struct Entry {
    uint32_t key;   // offset of the zero-ended key in the pool
    uint32_t text;  // offset of the zero-ended little-endian text in the pool
  };
  void clear();
  std::u16string textAt(uint32_t offset) const;

  std::vector<std::vector<Entry>> m_buckets;
  std::vector<uint8_t> m_pool;
  std::string m_language;
};

// The class registry's entry of "orka.tes2.tool.Lexicon.Excel".
ClassEntry lexiconClassEntry();
// The module of the program's module table that carries the lexicon class.
IModule* createLexiconModule();

}  // namespace orka::tes2
