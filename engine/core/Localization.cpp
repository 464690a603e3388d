#include "engine/core/Localization.h"

#include "engine/core/Debug.h"
#include "engine/core/Lexicon.h"
#include "engine/core/StringUtil.h"

namespace orka::tes2 {

namespace {

const char* const c_languageNames[] = {"English", "German",   "French", "Italian", "Spanish",
                                       "Swedish", "Japanese", "Korean", "Chinese", ""};

}  // namespace

void Localization::Release::operator()(Lexicon* lexicon) const { lexicon->release(); }

Localization::Localization() = default;
Localization::~Localization() = default;

Localization& localization() {
  static Localization instance;
  return instance;
}

std::string Localization::getLanguageName(int index) {
  if (index < 0 || index > LanguageNone) return "";
  return c_languageNames[index];
}

void Localization::dropLexicons() { m_lexicons.clear(); }

void Localization::setLanguage(int index) {
  if (index < 0 || index > LanguageNone) {
    ORKA_LOG(DTError) << "Localization: no language with index " << index;
    return;
  }
  if (m_currentLanguage == LanguageNone) {
    m_currentLanguage = index;
    return;
  }
  m_currentLanguage = index;
  dropLexicons();
  for (const std::string& name : m_lexiconFiles) loadLexicon(name, false, false);
}

void Localization::loadLexicon(const std::string& fileName, bool remember, bool atFront) {
  std::unique_ptr<Lexicon, Release> lexicon(new (std::nothrow) Lexicon());
  if (!lexicon) {
    ORKA_LOG(DTError) << "ZNQ: Unable to allocate memory";
    return;
  }
  if (!lexicon->load(fileName, getLanguageName(m_currentLanguage))) return;
  if (atFront) {
    m_lexicons.insert(m_lexicons.begin(), std::move(lexicon));
    if (remember) m_lexiconFiles.insert(m_lexiconFiles.begin(), fileName);
  } else {
    m_lexicons.push_back(std::move(lexicon));
    if (remember) m_lexiconFiles.push_back(fileName);
  }
}

std::string Localization::lookup(const std::string& key) const {
  std::string text;
  for (const auto& lexicon : m_lexicons)
    if (lexicon->lookup(key, text)) return text;
  return key;
}

std::u16string Localization::lookupWide(const std::string& key) const {
  std::u16string text;
  for (const auto& lexicon : m_lexicons)
    if (lexicon->lookupWide(key, text)) return text;
  return widenCodePage1252(key);
}

}  // namespace orka::tes2
