#pragma once
// The server's XML record of its rounds: settings at each round start, one
// timestamped element per game event and every player's statistics at the
// round's end, written plain or as one zlib stream. Main thread only.
#include <cstdint>
#include <ctime>
#include <string>

#include "engine/core/Vec.h"
#include "game/log/IEventLog.h"

namespace orka::tes2::io {
class IStream;
}
namespace orka::tes2::world {
class IPlayer;
class IPlayerManager;
}  // namespace orka::tes2::world

namespace orka::ks {

class IEventLogSetup;
class IRoundScores;

// The namespace of the log's vocabulary, the same in every file.
extern const char* const c_eventLogNamespace;

class EventLog final : public IEventLog {
 public:
  // Compression follows the setup's serverEventLogCompression; the setup must
  // outlive the log.
  explicit EventLog(IEventLogSetup* setup);
  ~EventLog();
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  // False when a file is already open or the file manager gives no stream.
  bool open(const std::string& path);
  // Ends an open round and log, finishes the compressed stream and releases the file.
  void close();

  void beginLog();
  void endLog();
  void beginRound();
  void endRound();
  // With a player, the event starts with its id and the position of what it controls.
  void beginEvent(const std::string& name, tes2::world::IPlayer* player) override;
  void endEvent() override;
  void writeStringParam(const std::string& name, const std::string& value) override;
  void addIntParam(const std::string& name, int32_t value) override;
  void addVec3Param(const std::string& name, const tes2::Vec3& value) override;
  void writeRoundStats(tes2::world::IPlayerManager* players, IRoundScores* scores);
  void write(const std::string& text);

  bool isOpen() const { return m_file != nullptr; }
  bool isCompressed() const { return m_compressed; }
  bool isRoundOpen() const { return m_roundOpen; }
  bool isLogOpen() const { return m_logOpen; }

 private:
  struct Deflater;

  void finishCompressed();

  IEventLogSetup* m_setup;
  tes2::io::IStream* m_file = nullptr;
  Deflater* m_deflater;
  unsigned char* m_buffer;
  bool m_compressed;
  bool m_roundOpen = false;
  bool m_logOpen = false;
};

// The "score_type" text of a scoreEvent: "FlagCapture" .. "ObjectiveTK" for
// score types 0 to 9, "(unknown)" for any other.
const char* eventLogScoreTypeName(int32_t scoreType);

// The file name: "<modPath>Logs/ev_<port>-YYYYMMDD_HHMM.xml" (".zxml" compressed);
// a number above 1 goes after the minute ("_HHMM_2.xml").
std::string eventLogFileName(const std::string& modPath, int32_t port, const std::tm& localTime, bool compressed,
                             int32_t number = 1);

// The start-up object's opening: null when the setup's serverEventLogging is
// off or the file cannot be opened (logged); else an open log with its log start.
// A log of the same minute already there is kept: the new one is numbered.
EventLog* startEventLog(IEventLogSetup* setup, const std::string& modPath, const std::tm& localTime);
// Writes the log end and destroys the log; the pointer is null afterwards.
void stopEventLog(EventLog*& log);

}  // namespace orka::ks
