// LAN discovery of the server list: a "\status\" broadcast to a range of
// ports, 3000 ms of listening for the servers that answer, then the ordinary
// query pump asks each one found.
#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "matchmaking/gamespy/ServerList.h"
#include "platform/net/Tick.h"

namespace orka::matchmaking::gamespy {

namespace {
constexpr std::string_view c_status = "\\status\\";
constexpr std::string_view c_final = "\\final\\";

uint32_t fromBytes(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
  const uint8_t bytes[4] = {a, b, c, d};
  uint32_t address = 0;
  std::memcpy(&address, bytes, sizeof address);
  return address;
}

const uint32_t c_loopback = fromBytes(127, 0, 0, 1);

bool isOwnAddress(uint32_t address, const std::vector<wsa::InterfaceAddress>& interfaces) {
  if (reinterpret_cast<const uint8_t*>(&address)[0] == 127) return true;
  return std::any_of(interfaces.begin(), interfaces.end(),
                     [&](const wsa::InterfaceAddress& own) { return own.address == address; });
}
}  // namespace

std::vector<uint32_t> ServerList::lanTargets(uint32_t configured,
                                             const std::vector<wsa::InterfaceAddress>& interfaces) {
  std::vector<uint32_t> targets;
  auto add = [&](uint32_t address) {
    if (address != 0 && std::find(targets.begin(), targets.end(), address) == targets.end())
      targets.push_back(address);
  };
  add(configured);
  add(c_loopback);
  for (const wsa::InterfaceAddress& own : interfaces)
    if (!own.loopback) add(own.broadcast);
  return targets;
}

int ServerList::findLanServer(const ServerList* list, uint32_t address, uint16_t port,
                              const std::vector<wsa::InterfaceAddress>& interfaces) {
  const int found = findServer(list, address, port, count(list));
  if (found >= 0 || !isOwnAddress(address, interfaces)) return found;
  for (int i = 0; i < count(list); ++i) {
    const ServerRecord* record = serverAt(list, i);
    if (record->queryPort == port && isOwnAddress(record->address, interfaces)) return i;
  }
  return -1;
}

int ServerList::lanUpdate(ServerList* list, int noWait, uint16_t firstPort, uint16_t lastPort, uint16_t step) {
  if (!list) return ListNoChallenge;
  if (list->state != ListIdle) return ListBusy;
  if (openQuerySockets(list) == 0) return ListNoSocket;
  if (openBroadcastSocket(list) != 0) {
    // Nothing will pump the query sockets: they close with the failure.
    closeQuerySockets(list);
    return ListNoSocket;
  }
  list->lanInterfaces = wsa::listInterfaces();
  broadcastStatus(list, firstPort, lastPort, step);
  setState(list, ListLanListening);
  list->lanStartTime = platform::tickCount();
  list->nextIndex = 0;
  list->abortFlag = 0;
  if (!noWait) runUntilIdle(list);
  return ListOk;
}

int ServerList::openBroadcastSocket(ServerList* list) {
  closeLanSocket(list);
  const wsa::SocketHandle socket = wsa::openSocket(wsa::AfInet, wsa::SockDgram, wsa::IpProtoUdp);
  if (socket == wsa::InvalidSocket) return 1;
  const int on = 1;
  uint32_t nonBlocking = 1;
  if (wsa::setSocketOption(socket, wsa::SolSocket, wsa::SoBroadcast, &on, sizeof on) != 0 ||
      wsa::controlSocket(socket, wsa::FionBio, &nonBlocking) != 0) {
    wsa::closeSocket(socket);
    return 1;
  }
  list->lanSocket = socket;
  return 0;
}

void ServerList::broadcastStatus(ServerList* list, uint16_t firstPort, uint16_t lastPort, uint16_t step) {
  // A target without a route refuses its datagrams; the others still go.
  for (const uint32_t address : lanTargets(list->endpoints.lanAddress, list->lanInterfaces)) {
    wsa::SockAddrIn to;
    to.family = wsa::AfInet;
    for (int i = 0; i < 4; ++i) to.address[i] = reinterpret_cast<const uint8_t*>(&address)[i];
    // Counted wider than a port, so a range up to 65535 or a step of 0 ends.
    for (uint32_t port = firstPort; port <= lastPort; port += step) {
      to.port = wsa::hostToNet16(static_cast<uint16_t>(port));
      wsa::sendTo(list->lanSocket, c_status.data(), static_cast<int>(c_status.size()), 0, to);
      if (step == 0) break;
    }
  }
}

int ServerList::lanStep(ServerList* list) {
  // Answers may come from anyone: a few each step, none kept once the list is full.
  for (int read = 0; read < MaxDatagramsPerStep; ++read) {
    wsa::SocketSet set;
    wsa::setAdd(set, list->lanSocket);
    if (wsa::pollReadable(&set) <= 0) break;
    char datagram[DatagramSize];
    wsa::SockAddrIn from;
    const int length = wsa::receiveFrom(list->lanSocket, datagram, DatagramSize, 0, &from);
    if (length <= 0) continue;
    // Only this datagram's bytes count, never what an earlier one left behind.
    if (std::string_view(datagram, static_cast<size_t>(length)).find(c_final) == std::string_view::npos) continue;
    uint32_t address = 0;
    for (int i = 0; i < 4; ++i) reinterpret_cast<uint8_t*>(&address)[i] = from.address[i];
    const uint16_t port = wsa::netToHost16(from.port);
    if (count(list) < MaxServers && findLanServer(list, address, port, list->lanInterfaces) < 0)
      addServer(list, address, port, GQueryStatus);
  }
  if (platform::tickCount() - list->lanStartTime > LanListenMs) {
    closeLanSocket(list);
    setState(list, ListQuerying);
  }
  return 0;
}

void ServerList::closeLanSocket(ServerList* list) {
  if (list->lanSocket != wsa::InvalidSocket) wsa::closeSocket(list->lanSocket);
  list->lanSocket = wsa::InvalidSocket;
}

}  // namespace orka::matchmaking::gamespy
