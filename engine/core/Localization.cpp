#include "engine/core/Localization.h"

#include "engine/core/Debug.h"
#include "engine/core/Lexicon.h"

namespace orka::tes2 {

namespace {

const char* const c_languageNames[] = {"English", "German",   "French", "Italian", "Spanish",
                                       "Swedish", "Japanese", "Korean", "Chinese", ""};

// Code page 1252 from 0x80 to 0x9f; the undefined bytes keep their value.
const char16_t c_cp1252High[32] = {
    0x20ac, 0x0081, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021,
    0x02c6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008d, 0x017d, 0x008f,
    0x0090, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2013, 0x2014,
    0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0x009d, 0x017e, 0x0178,
};

}  // namespace

std::u16string widenCodePage1252(const std::string& text) {
  std::u16string out;
  out.reserve(text.size());
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    out.push_back(byte >= 0x80 && byte <= 0x9f ? c_cp1252High[byte - 0x80] : static_cast<char16_t>(byte));
  }
  return out;
}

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
