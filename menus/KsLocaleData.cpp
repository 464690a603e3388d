#include "menus/KsLocaleData.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Lexicon.h"
#include "engine/core/StringUtil.h"
#include "glyx/FieldVisitor.h"
#include "glyx/NumberText.h"

namespace orka::glyx {

ORKA_GLYX_DEFINE_CLASS(KsLocaleData, Data)
ORKA_GLYX_DEFINE_CLASS(KsLocaleStringData, Data)
ORKA_GLYX_DEFINE_CLASS(KsLocaleNode, Node)

namespace {

constexpr int c_idTextSize = 4096;

// Hundreds of keys at every start: for a developer's debug log only.
void printKey(const char* key) { ORKA_LOG(tes2::DTDebug) << "found key:" << key; }

KsLocaleData* asLocale(Data* data) {
  if (!data || !isDerivedFrom(data->getClassInfo(), &KsLocaleData::staticClassInfo())) return nullptr;
  return static_cast<KsLocaleData*>(data);
}

bool truncatesToZero(float value) { return !(std::fabs(value) >= 1); }

}  // namespace

void KsLocaleData::ReleaseLexicon::operator()(tes2::Lexicon* lexicon) const { lexicon->release(); }

KsLocaleData::KsLocaleData() = default;
KsLocaleData::~KsLocaleData() = default;

bool KsLocaleData::describe(System& system, FieldVisitor& visitor) {
  return Data::describe(system, visitor) && visitor.visitData(system, &valid, "Valid");
}

bool KsLocaleData::loadLexicon(System& system, const char* path, const char* language) {
  if (!path || !language) return false;
  std::unique_ptr<tes2::Lexicon, ReleaseLexicon> lexicon(new tes2::Lexicon());
  tes2::Lexicon::LoadRules rules;
  rules.overflowFails = true;
  rules.onKey = printKey;
  if (!lexicon->load(path, language, rules)) return false;
  m_tables.insert(m_tables.begin(), Table{std::move(lexicon), path});
  if (valid) {
    valid->setFloat(system, 0);
    resolvedCount = 0;
    lastSeenCount = -1;
  }
  return true;
}

std::u16string KsLocaleData::lookupText(const char* id) const {
  const std::string key = id ? id : "";
  std::u16string text;
  for (const Table& table : m_tables)
    if (table.lexicon->lookupWide(key, text)) return text;
  return tes2::widenCodePage1252(key);
}

void KsLocaleData::unsettle(System& system) {
  if (valid) valid->setFloat(system, 0);
  resolvedCount = 0;
  lastSeenCount = -1;
}

KsLocaleData* KsLocaleStringData::locale() const { return asLocale(localeData); }

bool KsLocaleStringData::describe(System& system, FieldVisitor& visitor) {
  bool ok = Data::describe(system, visitor) &&
            visitor.visitData(system, &localeData, "Locale", &KsLocaleData::staticClassInfo()) &&
            visitor.visitData(system, &valid, "Valid") && visitor.visitData(system, &stringId, "String Id");
  if (KsLocaleData* shared = locale(); shared && m_attachPending) {
    ++shared->attachedCount;
    m_attachPending = false;
  }
  return ok;
}

int KsLocaleStringData::getChar(System& system, int index) {
  if (!stringId || !valid) return 0;
  if (m_pendingCarriageReturn) {
    m_pendingCarriageReturn = false;
    // The second half of a "\n" in a text reads as carriage return.
    if (index != 0) return 13;
  }
  KsLocaleData* shared = locale();
  if (!truncatesToZero(valid->getFloat(system))) {
    m_counted = false;
    if (m_cached.empty() && shared) shared->unsettle(system);
  } else {
    char16_t wide[c_idTextSize];
    char narrow[c_idTextSize];
    stringId->getWideText(system, wide, c_idTextSize);
    stringId->getText(system, narrow, c_idTextSize);
    if (shared) {
      m_cached = shared->lookupText(narrow);
      if (!m_counted) {
        ++shared->resolvedCount;
        m_counted = true;
      }
    } else {
      m_cached = wide;
    }
  }
  if (index < 0 || static_cast<size_t>(index) >= m_cached.size()) return 0;
  const size_t at = static_cast<size_t>(index);
  if (at + 1 < m_cached.size() && (m_cached[at] & 0xff) == '\\' && (m_cached[at + 1] & 0xff) == 'n') {
    m_pendingCarriageReturn = true;
    return 10;
  }
  return m_cached[at];
}

float KsLocaleStringData::getFloat(System& system) { return stringId ? stringId->getFloat(system) : 0; }

bool KsLocaleStringData::setString(System& system, const char* text) {
  KsLocaleData* shared = locale();
  if (!stringId || !valid || !shared) return false;
  shared->unsettle(system);
  return stringId->setString(system, text);
}

bool KsLocaleStringData::setFloat(System& system, float value) {
  KsLocaleData* shared = locale();
  if (!valid || !shared) return false;
  shared->unsettle(system);
  char text[c_numberTextSize];
  floatToText(value, c_storedDecimals, text, sizeof text);
  return setString(system, text);
}

bool KsLocaleNode::describe(System& system, FieldVisitor& visitor) {
  return Node::describe(system, visitor) &&
         visitor.visitData(system, &localeData, "Locale", &KsLocaleData::staticClassInfo());
}

bool KsLocaleNode::update(System& system, NodeState&, Area&, float) {
  KsLocaleData* shared = asLocale(localeData);
  if (!shared) return true;
  if (shared->resolvedCount == shared->lastSeenCount) {
    if (stableUpdates < 1000) ++stableUpdates;  // only "above 9" matters
    if (stableUpdates > 9 && shared->valid) shared->valid->setFloat(system, 1);
  } else {
    shared->lastSeenCount = shared->resolvedCount;
  }
  return true;
}

}  // namespace orka::glyx
