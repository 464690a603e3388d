#pragma once
// Localised menu texts: the lexicon tables of the current language, text data
// whose characters are the looked-up text of an id, and the node that
// declares the look-ups settled.
#include <memory>
#include <string>
#include <vector>

#include "glyx/Data.h"
#include "glyx/Node.h"

namespace orka::tes2 {
class Lexicon;
}

namespace orka::glyx {

class KsLocaleData : public Data {
  ORKA_GLYX_CLASS(KsLocaleData)
 public:
  KsLocaleData();
  ~KsLocaleData() override;
  bool describe(System& system, FieldVisitor& visitor) override;

  // A table from the file at path (read straight from the disk); on success
  // it is searched before the older ones. A missing file, a file without the
  // language's column or one that overflows its own size tail changes nothing.
  bool loadLexicon(System& system, const char* path, const char* language);
  // The text of the first table that knows the id (keys match without regard
  // to case); else the id itself, widened from code page 1252.
  std::u16string lookupText(const char* id) const;
  // Back to the unsettled state: "Valid" 0 (when set) and the counts anew.
  void unsettle(System& system);

  size_t tableCount() const { return m_tables.size(); }
  const std::string& tablePath(size_t index) const { return m_tables[index].path; }

  Data* valid = nullptr;
  int resolvedCount = 0;
  int lastSeenCount = -1;
  int attachedCount = 0;

 private:
  struct ReleaseLexicon {
    void operator()(tes2::Lexicon* lexicon) const;
  };
  struct Table {
    std::unique_ptr<tes2::Lexicon, ReleaseLexicon> lexicon;
    std::string path;
  };
  std::vector<Table> m_tables;  // newest first
};

class KsLocaleStringData : public Data {
  ORKA_GLYX_CLASS(KsLocaleStringData)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  int getChar(System& system, int index) override;
  float getFloat(System& system) override;
  // Writing a text changes the id.
  bool setString(System& system, const char* text) override;
  bool setFloat(System& system, float value) override;

  KsLocaleData* locale() const;

  Data* localeData = nullptr;
  Data* valid = nullptr;
  Data* stringId = nullptr;

 private:
  std::u16string m_cached;
  bool m_attachPending = true;
  bool m_counted = false;
  bool m_pendingCarriageReturn = false;
};

// Raises "Valid" once the locale's resolved count stood still for ten updates.
class KsLocaleNode : public Node {
  ORKA_GLYX_CLASS(KsLocaleNode)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool update(System& system, NodeState& state, Area& area, float timeStep) override;

  Data* localeData = nullptr;
  int stableUpdates = 0;
};

}  // namespace orka::glyx
