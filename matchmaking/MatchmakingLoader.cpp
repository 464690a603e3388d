// The program's side of the matchmaking objects: loading and unloading the
// plug-ins and forwarding to their services. Plug-ins never link this file.
#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/core/Debug.h"
#include "matchmaking/MatchmakingLayout.h"
#include "matchmaking/PluginFolder.h"
#include "platform/sys/DynamicLibrary.h"

namespace orka::matchmaking {

using tes2::DTError;

// One loaded library; private to the program, plug-ins never see it.
struct ServiceRecord {
  ServiceRecord* next = nullptr;
  ServiceRecord* previous = nullptr;
  std::string serviceName;
  Matchmaking* owner = nullptr;
  IService* service = nullptr;
  platform::LibraryHandle library = nullptr;
  std::string libraryPath;
};

namespace {
// Libraries of this system are ".so"; older names still say ".dll".
std::string withLibrarySuffix(const std::string& path) {
  static const std::string c_old = ".dll";
  if (path.size() >= c_old.size() && path.compare(path.size() - c_old.size(), c_old.size(), c_old) == 0)
    return path.substr(0, path.size() - c_old.size()) + ".so";
  return path;
}

bool namesFolder(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  std::string lastName = slash == std::string::npos ? path : path.substr(slash + 1);
  return lastName.find('.') == std::string::npos;
}

// The "*.so" files of a folder in name order; none when it cannot be read.
std::vector<std::string> librariesIn(const std::string& folder) {
  std::vector<std::string> found;
  std::error_code error;
  std::filesystem::directory_iterator it(folder.empty() ? "." : folder, error), end;
  for (; !error && it != end; it.increment(error)) {
    const std::filesystem::path& path = it->path();
    std::error_code typeError;
    if (path.extension() == ".so" && it->is_regular_file(typeError)) found.push_back(path.string());
  }
  std::sort(found.begin(), found.end());
  return found;
}
}  // namespace

Matchmaking::Matchmaking(uint8_t objectKind, const std::string& name, const std::string& ownName)
    : gameName(name), ownGameName(ownName), kind(objectKind) {}

Matchmaking::~Matchmaking() { unloadServices(); }

bool Matchmaking::addService(const std::string& serviceName, const std::string& libraryPath,
                             const std::string& address, uint32_t queryPort) {
  if (!namesFolder(libraryPath)) return loadLibrary(serviceName, withLibrarySuffix(libraryPath), address, queryPort);
  std::vector<std::string> libraries = librariesIn(libraryPath);
  bool all = !libraries.empty();
  for (const std::string& library : libraries)
    if (!loadLibrary(serviceName, library, address, queryPort)) all = false;
  return all;
}

bool Matchmaking::loadLibrary(const std::string& serviceName, const std::string& libraryPath,
                              const std::string& address, uint32_t queryPort) {
  std::string path = checkedPluginPath(libraryPath);
  if (path.empty()) {
    ORKA_LOG(DTError) << "Refused matchmaking library outside " << getPluginFolder() << ": " << libraryPath;
    return false;
  }
  uint32_t before = serviceCount;
  auto* record = new ServiceRecord;
  record->serviceName = serviceName;
  record->owner = this;
  record->libraryPath = path;
  record->next = servicesFirst;
  if (servicesFirst) servicesFirst->previous = record;
  servicesFirst = record;
  if (!servicesLast) servicesLast = record;
  ++serviceCount;

  record->library = platform::openLibrary(path);
  void* factory =
      platform::findLibrarySymbol(record->library, kind == c_host ? c_createHostClass : c_createJoinClass);
  if (factory) {
    if (kind == c_host)
      record->service = reinterpret_cast<CreateHostClassFunction>(factory)(
          serviceName, static_cast<HostMatchmaking*>(this), address, queryPort);
    else
      record->service =
          reinterpret_cast<CreateJoinClassFunction>(factory)(serviceName, static_cast<JoinMatchmaking*>(this));
  }
  // A factory that made nothing leaves nothing to drive.
  if (!record->service) {
    unload(record);
    return false;
  }
  return serviceCount > before;
}

void Matchmaking::unload(ServiceRecord* record) {
  if (record->previous) record->previous->next = record->next;
  else servicesFirst = record->next;
  if (record->next) record->next->previous = record->previous;
  else servicesLast = record->previous;
  --serviceCount;
  if (record->library) {
    if (kind == c_host) {
      auto release = reinterpret_cast<ReleaseHostClassFunction>(
          platform::findLibrarySymbol(record->library, c_releaseHostClass));
      if (release && record->service) release(static_cast<IHostService*>(record->service));
    } else {
      auto release = reinterpret_cast<ReleaseJoinClassFunction>(
          platform::findLibrarySymbol(record->library, c_releaseJoinClass));
      if (release && record->service) release(static_cast<IJoinService*>(record->service));
    }
    platform::closeLibrary(record->library);
  }
  delete record;
}

void Matchmaking::unloadServices() {
  while (servicesFirst) unload(servicesFirst);
}

void Matchmaking::updateServices() {
  // First loaded first: new records go to the front.
  for (ServiceRecord* record = servicesLast; record; record = record->previous)
    if (record->service) record->service->update();
}

IService* Matchmaking::findService(const std::string& serviceName) const {
  for (ServiceRecord* record = servicesLast; record; record = record->previous)
    if (record->serviceName == serviceName) return record->service;
  return nullptr;
}

JoinMatchmaking::JoinMatchmaking(ServerCallback onServer, StateCallback onState, void* user, int32_t maxQueries,
                                 const std::string& name, const std::string& ownName)
    : Matchmaking(c_join, name, ownName),
      maxConcurrentQueries(maxQueries),
      userData(user),
      serverCallback(onServer),
      stateCallback(onState) {}

JoinMatchmaking::~JoinMatchmaking() {
  clearServers("");
  unloadServices();
}

bool JoinMatchmaking::addJoinService(const std::string& serviceName, const std::string& libraryPath) {
  return addService(serviceName, libraryPath, "", 0);
}

IJoinService* JoinMatchmaking::joinService(const std::string& serviceName) const {
  return static_cast<IJoinService*>(findService(serviceName));
}

void JoinMatchmaking::clearServers(const std::string& serviceName) {
  while (serversFirst) delete serversFirst;
  serverCount = 0;
  if (IJoinService* service = joinService(serviceName)) service->clearServers();
}

void JoinMatchmaking::serverListFullUpdate(const std::string& serviceName) {
  clearServers("");
  if (IJoinService* service = joinService(serviceName)) service->serverListFullUpdate();
}

void JoinMatchmaking::serverListInfoUpdate(const std::string& serviceName, const std::string& address,
                                           QueryType type) {
  if (IJoinService* service = joinService(serviceName)) service->serverListInfoUpdate(address, type);
}

void JoinMatchmaking::serverListAuxUpdate(const std::string& serviceName, const std::string& address,
                                          uint32_t port, QueryType type) {
  if (IJoinService* service = joinService(serviceName)) service->serverListAuxUpdate(address, port, type);
}

void JoinMatchmaking::stopUpdate(const std::string& serviceName) {
  if (IJoinService* service = joinService(serviceName)) service->stopUpdate();
}

bool JoinMatchmaking::isUpdating(const std::string& serviceName) {
  IJoinService* service = joinService(serviceName);
  return service && service->isUpdating();
}

void JoinMatchmaking::addServer(const std::string& serviceName, const std::string& address, uint32_t serverId,
                                uint32_t port, const std::string& text) {
  if (IJoinService* service = joinService(serviceName)) service->addServer(address, serverId, port, text);
}

void JoinMatchmaking::sortServers(const std::string& serviceName, bool ascending, const std::string& key,
                                  CompareMode mode) {
  if (IJoinService* service = joinService(serviceName)) service->sortServers(ascending, key, mode);
}

HostMatchmaking::HostMatchmaking(AnswerCallback basic, AnswerCallback info, AnswerCallback players,
                                 AnswerCallback teams, AnswerCallback rules, void* user, const std::string& name,
                                 const std::string& ownName)
    : Matchmaking(c_host, name, ownName),
      userData(user),
      basicCallback(basic),
      infoCallback(info),
      playersCallback(players),
      teamsCallback(teams),
      rulesCallback(rules) {}

HostMatchmaking::~HostMatchmaking() { unloadServices(); }

bool HostMatchmaking::addHostService(const std::string& serviceName, const std::string& libraryPath,
                                     const std::string& address, uint32_t queryPort) {
  return addService(serviceName, libraryPath, address, queryPort);
}

template <typename Call>
void HostMatchmaking::forEachHostService(const std::string& serviceName, Call call) {
  for (ServiceRecord* record = servicesLast; record; record = record->previous)
    if (record->service && (serviceName.empty() || record->serviceName == serviceName))
      call(static_cast<IHostService*>(record->service));
}

void HostMatchmaking::start(const std::string& serviceName) {
  forEachHostService(serviceName, [](IHostService* service) { service->start(); });
}

void HostMatchmaking::stop(const std::string& serviceName) {
  forEachHostService(serviceName, [](IHostService* service) { service->stop(); });
}

}  // namespace orka::matchmaking
