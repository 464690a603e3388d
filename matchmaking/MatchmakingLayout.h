#pragma once
// The shared layout of the matchmaking objects on 64-bit Linux: every field in
// declaration order at its natural alignment. A change here breaks every
// plug-in built before it, so each offset is pinned.
#include <cstddef>

#include "matchmaking/MatchmakingObjects.h"

namespace orka::matchmaking::layout {

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#endif

static_assert(sizeof(void*) == 8 && sizeof(std::string) == 32, "the layout below is that of 64-bit libstdc++");

static_assert(offsetof(DataEntry, storage) == 0);
static_assert(offsetof(DataEntry, index) == 8);
static_assert(offsetof(DataEntry, key) == 16);
static_assert(offsetof(DataEntry, value) == 24);
static_assert(offsetof(DataEntry, next) == 32);
static_assert(offsetof(DataEntry, previous) == 40);
static_assert(sizeof(DataEntry) == 48);

static_assert(offsetof(DataStorage, first) == 0);
static_assert(offsetof(DataStorage, last) == 8);
static_assert(offsetof(DataStorage, count) == 16);
static_assert(sizeof(DataStorage) == 24);

static_assert(offsetof(ServerData, next) == 0);
static_assert(offsetof(ServerData, previous) == 8);
static_assert(offsetof(ServerData, owner) == 16);
static_assert(offsetof(ServerData, service) == 24);
static_assert(offsetof(ServerData, address) == 56);
static_assert(offsetof(ServerData, serverId) == 88);
static_assert(offsetof(ServerData, firstNumber) == 92);
static_assert(offsetof(ServerData, secondNumber) == 96);
static_assert(offsetof(ServerData, flag) == 100);
static_assert(offsetof(ServerData, basic) == 104);
static_assert(offsetof(ServerData, info) == 128);
static_assert(offsetof(ServerData, players) == 152);
static_assert(offsetof(ServerData, teams) == 176);
static_assert(offsetof(ServerData, rules) == 200);
static_assert(sizeof(ServerData) == 224);

// Offset 0 holds the operation table (one entry: the destructor).
static_assert(offsetof(Matchmaking, servicesFirst) == 8);
static_assert(offsetof(Matchmaking, servicesLast) == 16);
static_assert(offsetof(Matchmaking, serviceCount) == 24);
static_assert(offsetof(Matchmaking, gameName) == 32);
static_assert(offsetof(Matchmaking, ownGameName) == 64);
static_assert(offsetof(Matchmaking, kind) == 96);

static_assert(offsetof(JoinMatchmaking, serversFirst) == 104);
static_assert(offsetof(JoinMatchmaking, serversLast) == 112);
static_assert(offsetof(JoinMatchmaking, serverCount) == 120);
static_assert(offsetof(JoinMatchmaking, maxConcurrentQueries) == 124);
static_assert(offsetof(JoinMatchmaking, userData) == 128);
static_assert(offsetof(JoinMatchmaking, serverCallback) == 136);
static_assert(offsetof(JoinMatchmaking, stateCallback) == 144);
static_assert(sizeof(JoinMatchmaking) == 152);

static_assert(offsetof(HostMatchmaking, reserved) == 104);
static_assert(offsetof(HostMatchmaking, gamePort) == 136);
static_assert(offsetof(HostMatchmaking, answers) == 144);
static_assert(offsetof(HostMatchmaking, answers) + offsetof(ServerData, basic) == 248);
static_assert(offsetof(HostMatchmaking, answers) + offsetof(ServerData, rules) == 344);
static_assert(offsetof(HostMatchmaking, userData) == 368);
static_assert(offsetof(HostMatchmaking, basicCallback) == 376);
static_assert(offsetof(HostMatchmaking, infoCallback) == 384);
static_assert(offsetof(HostMatchmaking, playersCallback) == 392);
static_assert(offsetof(HostMatchmaking, teamsCallback) == 400);
static_assert(offsetof(HostMatchmaking, rulesCallback) == 408);
static_assert(sizeof(HostMatchmaking) == 416);

#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

}  // namespace orka::matchmaking::layout
