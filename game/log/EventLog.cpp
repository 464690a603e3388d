#include "game/log/EventLog.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <locale>
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IStream.h"
#include "engine/io/IoClock.h"
#include "engine/io/IoGlobals.h"
#include "engine/world/IObject.h"
#include "engine/world/IPlayer.h"
#include "game/log/EventLogSources.h"

namespace orka::ks {

using tes2::DTError;
using tes2::DTLog;
using tes2::world::IPlayer;
using tes2::world::IPlayerManager;

const char* const c_eventLogNamespace = "urn:orka:kestal:event-log:1.0";
// The process's one log, owned by the start-up object; null when the server
// keeps none, so every logging site costs one test.
tes2::Hook<IEventLog*> g_eventLog{"g_eventLog"};

namespace {

constexpr uint32_t c_bufferSize = 1024;
constexpr int32_t c_createAlways = 0;
constexpr int32_t c_accessWrite = 2;

// Numbers print the same whatever the user's locale.
struct Text : std::ostringstream {
  Text() { imbue(std::locale::classic()); }
};

// Player and operator texts. Control characters other than tab, line feed
// and carriage return cannot stand in XML at all, so they become '?'.
std::string escaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if ((byte < 0x20 && c != '\t' && c != '\n' && c != '\r') || byte == 0x7f) {
      out += '?';
    } else {
      out += c;
    }
  }
  return out;
}

const char* gameModeName(int32_t mode) {
  static const char* const names[] = {"GPM_CTF", "GPM_CQ", "GPM_TDM", "GPM_COOP", "GPM_OBJECTIVEMODE"};
  return mode >= 1 && mode <= 5 ? names[mode - 1] : "unknown";
}

template <typename T>
void setting(Text& out, const char* name, const T& value) {
  out << "  <ks:setting name=\"" << name << "\">" << value << "</ks:setting>\n";
}

void statParam(Text& out, const char* name, int32_t value) {
  out << "    <ks:statparam name=\"" << name << "\">" << value << "</ks:statparam>\n";
}

}  // namespace

struct EventLog::Deflater {
  z_stream stream{};
};

EventLog::EventLog(IEventLogSetup* setup)
    : m_setup(setup),
      m_deflater(new Deflater),
      m_buffer(new unsigned char[c_bufferSize]),
      m_compressed(setup && setup->getServerSettings().eventLogCompression) {}

EventLog::~EventLog() {
  close();
  delete[] m_buffer;
  delete m_deflater;
}

bool EventLog::open(const std::string& path) {
  if (m_file) return false;
  if (m_compressed) {
    m_deflater->stream = z_stream{};
    if (deflateInit(&m_deflater->stream, 9) != Z_OK) {
      ORKA_LOG(DTError) << "Couldn't initialize compressed stream.";
    }
  }
  if (tes2::io::g_fileManager) m_file = tes2::io::g_fileManager->open(path, c_createAlways, c_accessWrite, 0);
  // A deflater with no file to finish into would leak its state.
  if (!m_file && m_compressed) deflateEnd(&m_deflater->stream);
  return m_file != nullptr;
}

void EventLog::close() {
  if (m_roundOpen) endRound();
  if (m_logOpen) endLog();
  if (!m_file) return;
  if (m_compressed) finishCompressed();
  m_file->release();
  m_file = nullptr;
}

void EventLog::finishCompressed() {
  z_stream& zs = m_deflater->stream;
  for (;;) {
    zs.next_in = nullptr;
    zs.avail_in = 0;
    zs.next_out = m_buffer;
    zs.avail_out = c_bufferSize;
    const int result = deflate(&zs, Z_FINISH);
    if (result == Z_STREAM_ERROR || result == Z_BUF_ERROR) break;
    m_file->write(m_buffer, c_bufferSize - zs.avail_out);
    if (result == Z_STREAM_END) break;
  }
  deflateEnd(&zs);
}

void EventLog::write(const std::string& text) {
  if (!m_file) return;
  if (!m_compressed) {
    m_file->write(text.data(), static_cast<uint32_t>(text.size()));
    return;
  }
  z_stream& zs = m_deflater->stream;
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  zs.avail_in = static_cast<uInt>(text.size());
  do {
    zs.next_out = m_buffer;
    zs.avail_out = c_bufferSize;
    if (deflate(&zs, Z_NO_FLUSH) != Z_OK) return;
    m_file->write(m_buffer, c_bufferSize - zs.avail_out);
  } while (zs.avail_in > 0 || zs.avail_out == 0);
}

void EventLog::beginLog() {
  if (!m_file) return;
  m_logOpen = true;
  Text out;
  out << "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n"
      << "<ks:log version=\"1.0\" xmlns:ks=\"" << c_eventLogNamespace << "\">\n";
  write(out.str());
}

void EventLog::endLog() {
  if (!m_file) return;
  if (m_roundOpen) endRound();
  m_logOpen = false;
  write("</ks:log>\n");
}

void EventLog::beginRound() {
  if (!m_file) return;
  if (m_roundOpen) endRound();
  m_roundOpen = true;
  static const ServerSettings c_defaults;
  const ServerSettings& s = m_setup ? m_setup->getServerSettings() : c_defaults;
  Text out;
  out << "<ks:round timestamp=\"" << tes2::io::getSystemTime() << "\">\n<ks:server>\n";
  setting(out, "server name", escaped(s.serverName));
  setting(out, "port", s.serverPort);
  setting(out, "dedicated", int{s.dedicated});
  setting(out, "modid", escaped(m_setup ? m_setup->getModId() : ""));
  setting(out, "mapid", escaped(m_setup ? m_setup->getActiveModName() : ""));
  setting(out, "map", escaped(m_setup ? m_setup->getCurrentLevelName() : ""));
  setting(out, "game mode", gameModeName(s.gamePlayMode));
  setting(out, "gametime", s.gameTime);
  setting(out, "maxplayers", s.maxPlayers);
  setting(out, "scorelimit", s.scoreLimit);
  setting(out, "norounds", s.numberOfRounds);
  setting(out, "spawntime", s.spawnTime);
  setting(out, "spawndelay", s.spawnDelay);
  setting(out, "gamestartdelay", s.gameStartDelay);
  setting(out, "roundstartdelay", s.roundStartDelay);
  setting(out, "soldierff", s.soldierFriendlyFire);
  setting(out, "vehicleff", s.vehicleFriendlyFire);
  setting(out, "ticketratio", s.ticketRatio);
  setting(out, "internet", int{s.internet});
  setting(out, "alliedtr", s.alliedTeamRatio);
  setting(out, "axistr", s.axisTeamRatio);
  setting(out, "coopskill", s.coopAiSkill);
  setting(out, "coopcpu", s.coopCpu);
  setting(out, "reservedslots", s.reservedSlots);
  setting(out, "allownosecam", int{s.allowNoseCam});
  setting(out, "freecamera", int{s.freeCamera});
  setting(out, "externalviews", int{s.externalViews});
  setting(out, "autobalance", int{s.autoBalanceTeams});
  setting(out, "tagdistance", s.nameTagDistance);
  setting(out, "tagdistancescope", s.nameTagDistanceScope);
  setting(out, "kickback", s.kickBack);
  setting(out, "kickbacksplash", s.kickBackOnSplash);
  setting(out, "soldierffonsplash", s.soldierFriendlyFireOnSplash);
  setting(out, "vehicleffonsplash", s.vehicleFriendlyFireOnSplash);
  setting(out, "hitindication", int{s.hitIndication});
  setting(out, "tkpunish", int{s.tkPunishMode});
  setting(out, "crosshairpoint", int{s.crossHairCenterPoint});
  setting(out, "deathcamtype", s.deathCameraType);
  setting(out, "contentcheck", s.contentCheck);
  out << "</ks:server>\n";
  write(out.str());
}

void EventLog::endRound() {
  if (!m_file) return;
  m_roundOpen = false;
  write("</ks:round>\n");
}

void EventLog::beginEvent(const std::string& name, IPlayer* player) {
  if (!m_file) return;
  Text out;
  out << "<ks:event name=\"" << name << "\" timestamp=\"" << tes2::io::getSystemTime() << "\">\n";
  write(out.str());
  if (!player) return;
  addIntParam("player_id", player->getId());
  if (tes2::world::IObject* controlled = player->getVehicle()) {
    addVec3Param("player_location", controlled->getPosition());
  } else {
    writeStringParam("player_location", "(unknown)");
  }
}

void EventLog::endEvent() {
  if (!m_file) return;
  write("</ks:event>\n");
}

void EventLog::writeStringParam(const std::string& name, const std::string& value) {
  if (!m_file) return;
  write("    <ks:param type=\"string\" name=\"" + name + "\">" + escaped(value) + "</ks:param>\n");
}

void EventLog::addIntParam(const std::string& name, int32_t value) {
  if (!m_file) return;
  Text out;
  out << "    <ks:param type=\"int\" name=\"" << name << "\">" << value << "</ks:param>\n";
  write(out.str());
}

void EventLog::addVec3Param(const std::string& name, const tes2::Vec3& value) {
  if (!m_file) return;
  Text out;
  out << "    <ks:param type=\"vec3\" name=\"" << name << "\">" << value.x << '/' << value.y << '/' << value.z
      << "</ks:param>\n";
  write(out.str());
}

void EventLog::writeRoundStats(IPlayerManager* players, IRoundScores* scores) {
  if (!m_file) return;
  Text out;
  out << "<ks:roundstats timestamp=\"" << tes2::io::getSystemTime() << "\">\n";
  out << "  <ks:winningteam>" << (scores ? scores->getWinningTeam() : 0) << "</ks:winningteam>\n";
  out << "  <ks:victorytype>" << (scores ? scores->getVictoryType() : 0) << "</ks:victorytype>\n";
  for (int32_t team = 1; team <= 2; ++team) {
    out << "  <ks:teamtickets team=\"" << team << "\">" << (scores ? scores->getTeamTickets(team) : 0)
        << "</ks:teamtickets>\n";
  }
  if (players) {
    for (IPlayer* player : players->getPlayerList()) {
      PlayerRoundStats stats;
      if (auto* source = dynamic_cast<IPlayerRoundStats*>(player)) stats = source->getRoundStats();
      out << "  <ks:playerstat playerid=\"" << player->getId() << "\">\n";
      out << "    <ks:statparam name=\"player_name\">" << escaped(player->getName()) << "</ks:statparam>\n";
      statParam(out, "is_ai", player->isBot() ? 1 : 0);
      statParam(out, "team", stats.team);
      statParam(out, "score", stats.score);
      statParam(out, "kills", stats.kills);
      statParam(out, "deaths", stats.deaths);
      statParam(out, "tks", stats.teamKills);
      statParam(out, "captures", stats.captures);
      statParam(out, "attacks", stats.attacks);
      statParam(out, "defences", stats.defences);
      statParam(out, "objectives", stats.objectives);
      statParam(out, "objectivetks", stats.objectiveTeamKills);
      out << "  </ks:playerstat>\n";
    }
  }
  out << "</ks:roundstats>\n";
  write(out.str());
}

const char* eventLogScoreTypeName(int32_t scoreType) {
  static const char* const names[] = {"FlagCapture", "Attack", "Defence", "Kill",      "Death",
                                      "DeathNoMsg",  "TK",     "Spawned", "Objective", "ObjectiveTK"};
  return scoreType >= 0 && scoreType <= 9 ? names[scoreType] : "(unknown)";
}

std::string eventLogFileName(const std::string& modPath, int32_t port, const std::tm& localTime, bool compressed,
                             int32_t number) {
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d_%02d%02d", localTime.tm_year + 1900, localTime.tm_mon + 1,
                localTime.tm_mday, localTime.tm_hour, localTime.tm_min);
  if (number > 1) std::snprintf(stamp + std::strlen(stamp), sizeof stamp - std::strlen(stamp), "_%d", int(number));
  return modPath + "Logs/ev_" + std::to_string(port) + "-" + stamp + (compressed ? ".zxml" : ".xml");
}

EventLog* startEventLog(IEventLogSetup* setup, const std::string& modPath, const std::tm& localTime) {
  if (!setup) return nullptr;
  const ServerSettings& settings = setup->getServerSettings();
  if (!settings.eventLogging) return nullptr;
  auto* log = new EventLog(setup);
  // Two levels begun in one minute share its name, and the second emptied
  // the first's log (an operator's map change, a short round).
  std::string path = eventLogFileName(modPath, settings.serverPort, localTime, log->isCompressed());
  for (int32_t number = 2; number < 100 && tes2::io::g_fileManager && tes2::io::g_fileManager->exists(path); ++number)
    path = eventLogFileName(modPath, settings.serverPort, localTime, log->isCompressed(), number);
  if (!log->open(path)) {
    ORKA_LOG(DTLog) << "Couldn't open event log " << path;
    delete log;
    return nullptr;
  }
  log->beginLog();
  return log;
}

void stopEventLog(EventLog*& log) {
  if (!log) return;
  log->endLog();
  delete log;
  log = nullptr;
}

}  // namespace orka::ks
