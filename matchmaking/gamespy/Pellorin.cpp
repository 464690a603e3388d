#include "matchmaking/gamespy/Pellorin.h"

#include <dlfcn.h>

#include <cstdio>
#include <strings.h>
#include <vector>

#include "matchmaking/gamespy/MatchmakingSettings.h"
#include "matchmaking/gamespy/QueryServer.h"

namespace orka::matchmaking::gamespy {

namespace {
constexpr const char* c_keyMapFile = "GameSpyKeyMap.ini";
constexpr const char* c_settingsFile = "Matchmaking.ini";
constexpr const char* c_startFailedTitle = "Pellorin.dll Error";
constexpr const char* c_startFailedText = "Pellorin.dll Error: Failed to execute qr_init!";

// The service the process-wide query record answers for. Starting another
// service takes the record over (its socket is closed), so the earlier one
// is no longer active.
Pellorin* g_recordOwner = nullptr;

// The plug-in links no engine library: its error lines go to the standard
// error stream as the game's own error lines read.
void logError(const std::string& text) { std::fprintf(stderr, "Error: %s\n", text.c_str()); }

// The failure box, only when the program runs a display: SDL is then loaded
// and its video started. A plug-in with no display must never wait on a box.
void showStartFailure() {
  logError(c_startFailedText);
  using WasInit = uint32_t (*)(uint32_t);
  using ShowBox = int (*)(uint32_t, const char*, const char*, void*);
  auto wasInit = reinterpret_cast<WasInit>(::dlsym(RTLD_DEFAULT, "SDL_WasInit"));
  auto showBox = reinterpret_cast<ShowBox>(::dlsym(RTLD_DEFAULT, "SDL_ShowSimpleMessageBox"));
  constexpr uint32_t c_sdlInitVideo = 0x20;
  constexpr uint32_t c_sdlBoxError = 0x10;
  if (wasInit && showBox && (wasInit(c_sdlInitVideo) & c_sdlInitVideo))
    showBox(c_sdlBoxError, c_startFailedTitle, c_startFailedText, nullptr);
}
}  // namespace

Pellorin::Pellorin(const std::string& serviceName, HostMatchmaking* owner, const std::string& address,
                   uint32_t queryPort, const std::string& folder)
    : m_serviceName(serviceName),
      m_owner(owner),
      m_address(address),
      m_queryPort(queryPort),
      m_folder(folder),
      m_keyMap(folder + c_keyMapFile) {}

Pellorin::~Pellorin() { stop(); }

void Pellorin::update() {
  if (!m_active) return;
  if (::strcasecmp(m_serviceName.c_str(), "lan") == 0) QueryServer::processLanQueries(nullptr);
  else QueryServer::processQueries(nullptr);
}

std::string Pellorin::getName() { return m_serviceName; }

void Pellorin::start() {
  if (m_active) return;
  if (g_recordOwner) g_recordOwner->m_active = false;
  g_recordOwner = nullptr;
  // Read at every start, so an operator's change needs no restart of the game.
  std::vector<std::string> problems;
  MatchmakingSettings settings = MatchmakingSettings::load(m_folder + c_settingsFile, problems);
  for (const std::string& problem : problems) logError(problem);
  QrMaster master;
  master.host = settings.masterServer.c_str();
  master.port = settings.heartbeatPort;
  const std::string gameName = m_owner ? m_owner->ownGameName : "";
  int result = qr_init(nullptr, m_address.c_str(), static_cast<int>(m_queryPort), gameName.c_str(),
                       settings.validationKey.c_str(), &Pellorin::basicTrampoline, &Pellorin::infoTrampoline,
                       &Pellorin::rulesTrampoline, &Pellorin::playersTrampoline, this, master);
  if (result != QrOk) {
    showStartFailure();
    return;
  }
  m_active = true;
  g_recordOwner = this;
}

void Pellorin::stop() {
  if (!m_active) return;
  QueryServer::sendExiting(nullptr);
  QueryServer::shutdown(nullptr);
  m_active = false;
  g_recordOwner = nullptr;
}

void Pellorin::stateChange() {
  if (m_active) QueryServer::sendStateChanged(nullptr);
}

bool Pellorin::active() const { return m_active; }

void Pellorin::callAnswerCallback(AnswerCallback callback) const {
  if (callback) callback(m_owner->userData, 0);
}

void Pellorin::basicRequest(char* buffer, int length) {
  if (!m_active || !m_owner) return;
  callAnswerCallback(m_owner->basicCallback);
  createGameSpyOutput(m_owner->answers.basic, buffer, length);
}

void Pellorin::infoRequest(char* buffer, int length) {
  if (!m_active || !m_owner) return;
  callAnswerCallback(m_owner->infoCallback);
  createGameSpyOutput(m_owner->answers.info, buffer, length);
}

void Pellorin::playersRequest(char* buffer, int length) {
  if (!m_active || !m_owner) return;
  callAnswerCallback(m_owner->playersCallback);
  callAnswerCallback(m_owner->teamsCallback);
  createGameSpyPlayersOutput(m_owner->answers.players, m_owner->answers.teams, buffer, length);
}

void Pellorin::rulesRequest(char* buffer, int length) {
  if (!m_active || !m_owner) return;
  callAnswerCallback(m_owner->rulesCallback);
  createGameSpyOutput(m_owner->answers.rules, buffer, length);
}

void Pellorin::basicTrampoline(char* buffer, int length, void* user) {
  if (user) static_cast<Pellorin*>(user)->basicRequest(buffer, length);
}

void Pellorin::infoTrampoline(char* buffer, int length, void* user) {
  if (user) static_cast<Pellorin*>(user)->infoRequest(buffer, length);
}

void Pellorin::playersTrampoline(char* buffer, int length, void* user) {
  if (user) static_cast<Pellorin*>(user)->playersRequest(buffer, length);
}

void Pellorin::rulesTrampoline(char* buffer, int length, void* user) {
  if (user) static_cast<Pellorin*>(user)->rulesRequest(buffer, length);
}

}  // namespace orka::matchmaking::gamespy
