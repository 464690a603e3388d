#pragma once
// The current language and the lexicons that answer text lookups in it. The
// first lexicon that knows a key answers; a key no lexicon knows stands for
// itself. One object for the process (localization()); main thread only.
#include <memory>
#include <string>
#include <vector>

namespace orka::tes2 {

class Lexicon;

enum Language : int {
  LanguageEnglish = 0,
  LanguageGerman,
  LanguageFrench,
  LanguageItalian,
  LanguageSpanish,
  LanguageSwedish,
  LanguageJapanese,
  LanguageKorean,
  LanguageChinese,
  LanguageNone = 9,
};

class Localization {
 public:
  Localization();
  ~Localization();
  Localization(const Localization&) = delete;
  Localization& operator=(const Localization&) = delete;

  // "English" ... "Chinese"; "" for 9 and for an index outside 0..9.
  static std::string getLanguageName(int index);
  // The first choice only records the language; a later one reloads the
  // remembered lexicon files in it and drops the others. An index outside
  // 0..9 is refused with a message.
  void setLanguage(int index);
  int getLanguage() const { return m_currentLanguage; }
  // Loads a lexicon in the current language at the front or the back of the
  // lookup order; remembered files are loaded again when the language changes.
  void loadLexicon(const std::string& fileName, bool remember, bool atFront);
  std::string lookup(const std::string& key) const;
  std::u16string lookupWide(const std::string& key) const;

  size_t lexiconCount() const { return m_lexicons.size(); }
  const std::vector<std::string>& lexiconFiles() const { return m_lexiconFiles; }

 private:
  struct Release {
    void operator()(Lexicon* lexicon) const;
  };
  void dropLexicons();

  int m_currentLanguage = LanguageNone;
  std::vector<std::unique_ptr<Lexicon, Release>> m_lexicons;
  std::vector<std::string> m_lexiconFiles;
};

Localization& localization();

}  // namespace orka::tes2
