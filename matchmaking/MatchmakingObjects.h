#pragma once
// The objects the program and the matchmaking plug-ins share in memory, and
// the services the plug-ins implement. Both sides compile these definitions
// with the one tool chain, so the layout (pinned in MatchmakingLayout.h) is
// the contract; a plug-in carries its own copy of the data classes' code and
// imports nothing from the program. Entry texts live on the C heap (strdup /
// free), which every module of the process shares.
#include <cstdint>
#include <string>

namespace orka::matchmaking {

class DataStorage;
class JoinMatchmaking;
class HostMatchmaking;
class ServerData;
struct ServiceRecord;

// What a browser is asked to query; the menus pass these two.
enum QueryType : uint32_t {
  QTInfo = 1,
  QTAux = 5,
};

// How a sort compares values; the plug-in gives each its meaning.
enum CompareMode : uint32_t {
  CMNumber = 0,
  CMText = 2,
  CMTextNoCase = 3,
};

// A new or changed server record, a percentage of progress, a flag.
using ServerCallback = void (*)(ServerData* server, uint32_t progress, bool flag, void* userData);
using StateCallback = void (*)(uint32_t state, void* userData);
// The states a browser reports through the state callback: its list client
// idle again, listing at the master server, querying the servers found, and
// a master listing that failed (no answer, a refused or broken handshake).
constexpr uint32_t BrowseIdle = 1, BrowseListing = 2, BrowseQuerying = 4, BrowseListFailed = 8;
// Fills one of the host's answer storages; the int is not read.
using AnswerCallback = void (*)(void* userData, int32_t unused);

// One key/value of a storage; "index" is null for a plain entry.
struct DataEntry {
  DataStorage* storage = nullptr;
  char* index = nullptr;
  char* key = nullptr;
  char* value = nullptr;
  DataEntry* next = nullptr;
  DataEntry* previous = nullptr;
};

// Entries in a list; a new key goes to the front, a known key keeps its place.
// Null texts read as empty.
class DataStorage {
 public:
  DataStorage() = default;
  ~DataStorage() { clear(); }
  DataStorage(const DataStorage&) = delete;
  DataStorage& operator=(const DataStorage&) = delete;

  // The stored copy of the value.
  const char* setValue(const char* key, const char* value);
  const char* setIndexedValue(const char* index, const char* key, const char* value);
  const char* setIndexedValue(int32_t index, const char* key, const char* value);
  // The value of the first match from the front; empty when none.
  std::string getValue(const char* key) const;
  std::string getIndexedValue(const char* index, const char* key) const;
  std::string getIndexedValue(int32_t index, const char* key) const;
  void clear();
  // Drops the indexed entries whose index is a number at or beyond `count`.
  void removeIndexesFrom(int32_t count);

  DataEntry* first = nullptr;
  DataEntry* last = nullptr;
  uint32_t count = 0;

 private:
  const char* store(const char* index, const char* key, const char* value);
  DataEntry* find(const char* index, bool matchIndex, const char* key) const;
  void unlink(DataEntry* entry);
};

// One server a browser knows of, or (without an owner) the host's answers.
class ServerData {
 public:
  ServerData() = default;
  // Linked at the front of the owner's list.
  ServerData(JoinMatchmaking* owner, const std::string& service, int32_t firstNumber, const std::string& address,
             int32_t serverId, int32_t secondNumber);
  ~ServerData();
  ServerData(const ServerData&) = delete;
  ServerData& operator=(const ServerData&) = delete;

  // Stores into the storage named "basic", "info", "players", "teams" or
  // "rules"; any other name stores nothing and answers null.
  const char* setValue(const char* queryType, const char* key, const char* value);
  DataStorage* storageOf(const char* queryType);

  ServerData* next = nullptr;
  ServerData* previous = nullptr;
  JoinMatchmaking* owner = nullptr;
  std::string service;
  std::string address;
  int32_t serverId = 0;
  int32_t firstNumber = 0;
  int32_t secondNumber = 0;
  uint8_t flag = 0;
  DataStorage basic;
  DataStorage info;
  DataStorage players;
  DataStorage teams;
  DataStorage rules;
};

// Operations in table order; the plug-in that made a service destroys it.
class IService {
 public:
  virtual void update() = 0;
  virtual std::string getName() = 0;

 protected:
  ~IService() = default;
};

class IJoinService : public IService {
 public:
  virtual void serverListFullUpdate() = 0;
  virtual void serverListInfoUpdate(const std::string& address, QueryType type) = 0;
  virtual void serverListAuxUpdate(const std::string& address, uint32_t port, QueryType type) = 0;
  virtual void clearServers() = 0;
  virtual void stopUpdate() = 0;
  virtual bool isUpdating() = 0;
  virtual void addServer(const std::string& address, uint32_t serverId, uint32_t port, const std::string& text) = 0;
  virtual void sortServers(bool ascending, const std::string& key, CompareMode mode) = 0;

 protected:
  ~IJoinService() = default;
};

class IHostService : public IService {
 public:
  virtual void start() = 0;
  virtual void stop() = 0;
  virtual void stateChange() = 0;
  virtual bool active() const = 0;

 protected:
  ~IHostService() = default;
};

// The exports of a plug-in, looked up by name.
constexpr const char* c_createJoinClass = "CreateJoinClass";
constexpr const char* c_createHostClass = "CreateHostClass";
constexpr const char* c_releaseHostClass = "ReleaseHostClass";
constexpr const char* c_releaseJoinClass = "ReleaseJoinClass";
extern "C" {
using CreateJoinClassFunction = IJoinService* (*)(std::string serviceName, JoinMatchmaking* owner);
using CreateHostClassFunction = IHostService* (*)(std::string serviceName, HostMatchmaking* owner,
                                                  std::string address, uint32_t queryPort);
using ReleaseHostClassFunction = void (*)(IHostService* service);
using ReleaseJoinClassFunction = void (*)(IJoinService* service);
}

// The base of both matchmaking objects: the loaded plug-ins and the names.
class Matchmaking {
 public:
  static constexpr uint8_t c_join = 0;
  static constexpr uint8_t c_host = 1;

  Matchmaking(uint8_t kind, const std::string& gameName, const std::string& ownGameName);
  virtual ~Matchmaking();
  Matchmaking(const Matchmaking&) = delete;
  Matchmaking& operator=(const Matchmaking&) = delete;

  ServiceRecord* servicesFirst = nullptr;
  ServiceRecord* servicesLast = nullptr;
  uint32_t serviceCount = 0;
  std::string gameName;
  std::string ownGameName;
  uint8_t kind = c_join;

 protected:
  // A library, or each "*.so" of a folder (a last name without "."); true
  // when the service count grew, for a folder when every library loaded.
  bool addService(const std::string& serviceName, const std::string& libraryPath, const std::string& address,
                  uint32_t queryPort);
  void updateServices();
  void unloadServices();
  // The earliest loaded service of that name; null when none.
  IService* findService(const std::string& serviceName) const;

 private:
  bool loadLibrary(const std::string& serviceName, const std::string& libraryPath, const std::string& address,
                   uint32_t queryPort);
  void unload(ServiceRecord* record);
};

class JoinMatchmaking : public Matchmaking {
 public:
  JoinMatchmaking(ServerCallback serverCallback, StateCallback stateCallback, void* userData,
                  int32_t maxConcurrentQueries, const std::string& gameName, const std::string& ownGameName);
  ~JoinMatchmaking() override;

  bool addJoinService(const std::string& serviceName, const std::string& libraryPath);
  void update() { updateServices(); }

  ServerData* newServerData(const std::string& service, int32_t firstNumber, const std::string& address,
                            int32_t serverId, int32_t secondNumber);
  ServerData* findServer(const std::string& address, int32_t serverId) const;
  // The id of the first server at the address whose info "hostport" is the text; 0 when none.
  int32_t findServerIdByHostPort(const std::string& address, const std::string& hostPort) const;

  // Forwarded to the named service; nothing happens when none has the name.
  void serverListFullUpdate(const std::string& serviceName);
  void serverListInfoUpdate(const std::string& serviceName, const std::string& address, QueryType type);
  void serverListAuxUpdate(const std::string& serviceName, const std::string& address, uint32_t port,
                           QueryType type);
  // Destroys every server record, whatever its service, then tells the named service.
  void clearServers(const std::string& serviceName);
  void stopUpdate(const std::string& serviceName);
  bool isUpdating(const std::string& serviceName);
  void addServer(const std::string& serviceName, const std::string& address, uint32_t serverId, uint32_t port,
                 const std::string& text);
  void sortServers(const std::string& serviceName, bool ascending, const std::string& key, CompareMode mode);

  ServerData* serversFirst = nullptr;
  ServerData* serversLast = nullptr;
  uint32_t serverCount = 0;
  int32_t maxConcurrentQueries = 0;
  void* userData = nullptr;
  ServerCallback serverCallback = nullptr;
  StateCallback stateCallback = nullptr;

 private:
  IJoinService* joinService(const std::string& serviceName) const;
};

class HostMatchmaking : public Matchmaking {
 public:
  HostMatchmaking(AnswerCallback basicCallback, AnswerCallback infoCallback, AnswerCallback playersCallback,
                  AnswerCallback teamsCallback, AnswerCallback rulesCallback, void* userData,
                  const std::string& gameName, const std::string& ownGameName);
  ~HostMatchmaking() override;

  bool addHostService(const std::string& serviceName, const std::string& libraryPath, const std::string& address,
                      uint32_t queryPort);
  void update() { updateServices(); }
  // Every loaded service of that name, or every one for an empty name.
  void start(const std::string& serviceName);
  void stop(const std::string& serviceName);

  std::string reserved;
  int32_t gamePort = 0;
  ServerData answers;
  void* userData = nullptr;
  AnswerCallback basicCallback = nullptr;
  AnswerCallback infoCallback = nullptr;
  AnswerCallback playersCallback = nullptr;
  AnswerCallback teamsCallback = nullptr;
  AnswerCallback rulesCallback = nullptr;

 private:
  template <typename Call>
  void forEachHostService(const std::string& serviceName, Call call);
};

}  // namespace orka::matchmaking
