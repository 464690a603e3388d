// The builders that write the game's answer storages into the query server's
// buffers as "\key\value" pairs, piece by piece.
#include <cstring>

#include "matchmaking/gamespy/Pellorin.h"

namespace orka::matchmaking::gamespy {

namespace {
const char* orEmpty(const char* text) { return text ? text : ""; }

// A backslash would start a pair of its own, so a player named
// "x\hostname\Evil" could rewrite the reply.
std::string withoutBackslashes(std::string text) {
  for (char& c : text)
    if (c == '\\') c = '_';
  return text;
}

bool sameEntry(const DataEntry& entry, bool indexed, const std::string& key, const std::string& index,
               const std::string& value) {
  return key == orEmpty(entry.key) && value == orEmpty(entry.value) && (!indexed || index == orEmpty(entry.index));
}
}  // namespace

std::string Pellorin::pairText(const DataEntry& entry, bool indexed) const {
  std::string text = "\\" + withoutBackslashes(m_keyMap.lookup(orEmpty(entry.key)));
  if (indexed) text += "_" + withoutBackslashes(orEmpty(entry.index));
  return text + "\\" + withoutBackslashes(orEmpty(entry.value));
}

bool Pellorin::walkStorage(const DataStorage& storage, bool indexed, Walk walk, char* buffer, size_t length,
                           size_t& used, bool& wroteAny) {
  bool resuming = m_resume && m_resumeWalk == walk;
  for (const DataEntry* entry = storage.first; entry; entry = entry->next) {
    if (resuming) {
      if (!sameEntry(*entry, indexed, m_savedKey, m_savedIndex, m_savedValue)) continue;
      resuming = false;
      m_resume = false;
    }
    std::string pair = pairText(*entry, indexed);
    // A pair that cannot fit even an empty buffer would stall every call.
    if (pair.size() >= length) continue;
    if (pair.size() + used >= length) {
      m_savedKey = orEmpty(entry->key);
      m_savedIndex = indexed ? orEmpty(entry->index) : "";
      m_savedValue = orEmpty(entry->value);
      m_resume = true;
      m_resumeWalk = walk;
      return false;
    }
    std::memcpy(buffer + used, pair.data(), pair.size() + 1);
    used += pair.size();
    wroteAny = true;
  }
  // A saved pair that is gone ends the answer with what was sent.
  if (resuming) m_resume = false;
  return true;
}

bool Pellorin::beginPiece(char* buffer, int length, size_t& used) {
  if (!buffer || length <= 0) return false;
  // The call after a complete answer is its empty end.
  if (m_end) {
    buffer[0] = '\0';
    m_end = false;
    return false;
  }
  used = ::strnlen(buffer, static_cast<size_t>(length) - 1);
  buffer[used] = '\0';
  return true;
}

void Pellorin::endAnswer(bool wroteAny) {
  m_resume = false;
  // A call that wrote nothing already ends the answer; setting the end flag
  // then would swallow the first piece of the next one.
  m_end = wroteAny;
}

void Pellorin::createGameSpyOutput(const DataStorage& storage, char* buffer, int length) {
  size_t used = 0;
  if (!beginPiece(buffer, length, used)) return;
  bool wroteAny = false;
  if (!walkStorage(storage, false, Walk::Pairs, buffer, static_cast<size_t>(length), used, wroteAny)) return;
  endAnswer(wroteAny);
}

void Pellorin::createGameSpyPlayersOutput(const DataStorage& players, const DataStorage& teams, char* buffer,
                                          int length) {
  size_t used = 0;
  if (!beginPiece(buffer, length, used)) return;
  bool wroteAny = false;
  bool inTeams = m_resume && m_resumeWalk == Walk::Teams;
  if (!inTeams && !walkStorage(players, true, Walk::Pairs, buffer, static_cast<size_t>(length), used, wroteAny))
    return;
  if (!walkStorage(teams, true, Walk::Teams, buffer, static_cast<size_t>(length), used, wroteAny)) return;
  endAnswer(wroteAny);
}

}  // namespace orka::matchmaking::gamespy
