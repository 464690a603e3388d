#pragma once
// The host plug-in's service: while started it runs the process-wide query
// server, which announces the hosted game and answers status queries with
// the game's answer storages, keys translated by the key map.
#include <cstdint>
#include <string>

#include "matchmaking/MatchmakingObjects.h"
#include "matchmaking/gamespy/KeyMap.h"
#include "matchmaking/gamespy/PluginApi.h"

namespace orka::matchmaking::gamespy {

class ORKA_PLUGIN_API Pellorin : public IHostService {
 public:
  // The key map and the settings are read from `folder` (the plug-in's own).
  Pellorin(const std::string& serviceName, HostMatchmaking* owner, const std::string& address, uint32_t queryPort,
           const std::string& folder);
  // An active service is stopped first.
  virtual ~Pellorin();
  Pellorin(const Pellorin&) = delete;
  Pellorin& operator=(const Pellorin&) = delete;

  void update() override;
  std::string getName() override;
  // Starts the query server; on failure the service stays inactive and says so.
  void start() override;
  void stop() override;
  void stateChange() override;
  bool active() const override;

  // Fill `buffer` (of `length` bytes, holding text) with the next piece of an
  // answer; a call that writes nothing ends it. Nothing happens while inactive.
  virtual void basicRequest(char* buffer, int length);
  virtual void infoRequest(char* buffer, int length);
  virtual void playersRequest(char* buffer, int length);
  virtual void rulesRequest(char* buffer, int length);

  // The query server's answer callbacks; the user data is the service.
  static void basicTrampoline(char* buffer, int length, void* user);
  static void infoTrampoline(char* buffer, int length, void* user);
  static void playersTrampoline(char* buffer, int length, void* user);
  static void rulesTrampoline(char* buffer, int length, void* user);

  const KeyMap& keyMap() const { return m_keyMap; }

 private:
  // Where a resumed answer goes on: the players' walk or the teams' walk.
  enum class Walk : uint8_t { Pairs, Teams };

  void createGameSpyOutput(const DataStorage& storage, char* buffer, int length);
  void createGameSpyPlayersOutput(const DataStorage& players, const DataStorage& teams, char* buffer, int length);
  // Starts a call: false when it has nothing to write (then the buffer is
  // left empty at an answer's end); `used` is the text already there.
  bool beginPiece(char* buffer, int length, size_t& used);
  void endAnswer(bool wroteAny);
  // Appends the entries of `storage` from the saved one on; false when one
  // did not fit (it is saved, the answer goes on in the next call).
  bool walkStorage(const DataStorage& storage, bool indexed, Walk walk, char* buffer, size_t length,
                   size_t& used, bool& wroteAny);
  std::string pairText(const DataEntry& entry, bool indexed) const;
  void callAnswerCallback(AnswerCallback callback) const;

  std::string m_serviceName;
  HostMatchmaking* m_owner;
  std::string m_address;
  uint32_t m_queryPort;
  std::string m_folder;
  KeyMap m_keyMap;
  bool m_active = false;
  // Builder state shared by the four requests; a section ends before the next begins.
  bool m_end = false;
  bool m_resume = false;
  Walk m_resumeWalk = Walk::Pairs;
  std::string m_savedKey;
  std::string m_savedIndex;
  std::string m_savedValue;
};

}  // namespace orka::matchmaking::gamespy
