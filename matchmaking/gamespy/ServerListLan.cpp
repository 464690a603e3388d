// LAN discovery of the server list (placeholder until it lands).
#include "matchmaking/gamespy/ServerList.h"

namespace orka::matchmaking::gamespy {

int ServerList::lanUpdate(ServerList* list, int, uint16_t, uint16_t, uint16_t) {
  return list && list->state != ListIdle ? ListBusy : ListNoSocket;
}
int ServerList::lanStep(ServerList* list) {
  closeLanSocket(list);
  setState(list, ListQuerying);
  return 0;
}
int ServerList::openBroadcastSocket(ServerList*) { return 1; }
void ServerList::broadcastStatus(ServerList*, uint16_t, uint16_t, uint16_t) {}
void ServerList::closeLanSocket(ServerList* list) {
  if (list->lanSocket != wsa::InvalidSocket) wsa::closeSocket(list->lanSocket);
  list->lanSocket = wsa::InvalidSocket;
}

}  // namespace orka::matchmaking::gamespy
