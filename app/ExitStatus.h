#pragma once
// Exit statuses of the game program and its restarter: every orderly end is 0,
// so shells and service managers can tell a crash from a normal stop.
namespace orka::ks {

// Every orderly end, a restart that started its successor included.
constexpr int c_exitOrderly = 0;
// The crash guard: one line on stderr, no shutdown.
constexpr int c_exitCrash = 1;
// The active mod has no "init.con" (the log header is written first).
constexpr int c_exitNoModInit = 6;
// A tool mode of the command line (+restoreFolder, +traceTerrainShadows,
// +traceObjectShadows, +mergeTerrainShadows) could not do its work: its value,
// its level or what it needs of the level is missing, or a file was not written.
constexpr int c_exitToolModeFailed = 7;
// The start-up failed before the main loop (no display for a client, the
// renderer or the font did not come up), without a quit asked for.
constexpr int c_exitStartupFailed = 5;
// A network server that cannot start: its port does not open or the network
// layer refuses one of its passwords.
constexpr int c_exitServerNotStarted = 2;
constexpr int c_exitPortUnavailable = c_exitServerNotStarted;
// A server none of whose levels (the command line's, or any of the map list)
// can be loaded: the level's archive is missing, damaged or holds no init
// script, or one of the mod's archives is damaged.
constexpr int c_exitLevelNotLoaded = 8;
// An Assert or Error while error windows are switched off.
constexpr int c_exitErrorWithoutWindow = 255;
// Abort in the error box.
constexpr int c_exitErrorAbort = -1;
// closeAfterLoading ends the program with this value.
constexpr int c_exitCloseAfterLoading = -1;

// The restarter's command line has no process id it can read.
constexpr int c_exitRestarterUsage = 3;
// The restarter's program did not start, ended or never opened its window
// (the desktop mode was put back).
constexpr int c_exitRestarterNoWindow = 4;

}  // namespace orka::ks
