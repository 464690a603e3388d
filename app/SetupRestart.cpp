// The restart: this process ends and the program starts again with a new
// command line, through the restarter when a window is open.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/AppHosts.h"
#include "app/CommandLine.h"
#include "app/ExitStatus.h"
#include "app/GameDisplay.h"
#include "app/Setup.h"
#include "engine/core/ClassManager.h"
#include "engine/core/Debug.h"
#include "engine/core/StringUtil.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IoGlobals.h"
#include "engine/net/RemoteConsoleServer.h"
#include "engine/rend/AppServices.h"
#include "engine/rend/IWindow.h"
#include "game/log/EventLog.h"
#include "platform/sys/ChildProcess.h"
#include "platform/sys/KeyStore.h"
#include "platform/sys/Process.h"
#include "platform/sys/ProcessInfo.h"

namespace orka::ks {

namespace {

// What the menus, the join pages and a server changing its mod pass.
const char* const c_restartOptionNames[] = {
    "hostServer",       "joinServer",       "isInternet",      "password",   "reconnectPassword", "reconnectSlots",
    "continueSkirmish", "continueCampaign", "campaignProfile", "campaignId", "newCampaign",       "goToInterface",
    "config",           "playerName",
};

bool hasControlCharacter(const std::string& text) {
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) return true;
  }
  return false;
}

void restartLog(const std::string& text) { ORKA_LOG_AT(tes2::DTLog, __FILE__, __LINE__, "") << text; }

}  // namespace

RestartOptions restartOptions(const std::string& options) {
  CommandLine line;
  for (int id = 0; id < static_cast<int>(std::size(c_restartOptionNames)); ++id)
    line.addOption(id, c_restartOptionNames[id]);
  CommandLine::Pairs pairs;
  line.parse(options, pairs);
  RestartOptions out;
  for (const auto& [id, value] : pairs) {
    const std::string name = c_restartOptionNames[id];
    if (hasControlCharacter(value)) {
      restartLog("Restart: the value of " + name + " holds a control character and is left out");
      continue;
    }
    // The settings file of a host the menus restart: a file under "Settings/", nowhere else.
    if (name == "config" && (value.find("..") != std::string::npos || value.find_first_of("/\\") == 0)) {
      restartLog("Restart: the settings file " + value + " is not under Settings/ and is left out");
      continue;
    }
    if (CommandLine::isSecretOption(name)) {
      out.environment.push_back(CommandLine::environmentName(name) + "=" + value);
      continue;
    }
    // The next process's parser would read a quote or a separator in a value as a new option.
    if (value.find_first_of("\"+") != std::string::npos) {
      restartLog("Restart: the value of " + name + " holds a quote or '+' and is left out");
      continue;
    }
    if (!out.text.empty()) out.text += ' ';
    const bool quote = value.empty() || value.find_first_of(" \t") != std::string::npos;
    out.text += "+" + name + " " + (quote ? '"' + value + '"' : value);
  }
  return out;
}

void Setup::restartKestalexe(std::string options, std::string mod) {
  if (mod.empty()) {
    mod = activeMod.name;
  } else {
    bool installed = false;
    if (isPlainModName(mod)) {
      for (const ModInfo& info : modList) installed = installed || tes2::equalsNoCase(info.name, mod);
      std::error_code ec;
      installed = installed || std::filesystem::is_directory("mods/" + mod, ec);
    }
    if (!installed) {
      restartLog("Restart: \"" + mod + "\" is no installed mod; restarting with " + activeMod.name);
      mod = activeMod.name;
    }
  }
  // A name given on this program's command line stays the player's: the next
  // process would otherwise join under the profile's.
  if (!playerName.empty() && options.find("+playerName") == std::string::npos)
    options += " +playerName \"" + playerName + "\"";
  const RestartOptions carried = restartOptions(options);

  // The launcher reads "-1" as the game restarting; another running copy's file is its own.
  FILE* pid = ownsPidFile || !pidFileHolder(pidFile) ? std::fopen(pidFile.c_str(), "w") : nullptr;
  if (pid) {
    std::fputs("-1", pid);
    std::fclose(pid);
  }
  stopGame();
  if (eventLog) {
    // The closing element, and the compressed stream's end.
    eventLog->close();
    eventLog.reset();
  }
  remoteConsoleEnabled = false;
  remoteConsole.reset();

  const bool asDedicated = (menu && menu->isHosting() && hostAsDedicated) || dedicated;
  // Read now: the shutdown clears the flag.
  const bool graphical = displayActive && !tes2::gNoDisplay;
  const bool throughRestarter = graphical && !asDedicated;
  tes2::IWindow* black = nullptr;
  if (throughRestarter) {
    IDisplayModes& modes = session.displayModes ? *session.displayModes : systemDisplayModes();
    platform::DisplayModeRecord desktop;
    desktop.size = static_cast<uint16_t>(platform::c_displayModeRecordSize);
    if (tes2::io::g_fileManager && modes.getRegistryMode(desktop)) writeSavedDisplayMode(*tes2::io::g_fileManager, desktop);
    // The game's mode becomes the desktop's, so this process's end does not
    // switch the screen back before the next one starts.
    platform::DisplayModeRecord current;
    current.size = static_cast<uint16_t>(platform::c_displayModeRecordSize);
    if (modes.getCurrentMode(current)) {
      modes.setRegistryMode(current, false);
      if (session.createWindow) {
        black = session.createWindow();
      } else if (tes2::g_classManager) {
        black = static_cast<tes2::IWindow*>(
            tes2::g_classManager->createInstance(tes2::CLSID_Win32Window, tes2::IID_IWindow, nullptr));
      }
      if (black) black->create("ksblack", static_cast<int>(current.width), static_cast<int>(current.height), true, true, -1);
    }
  }

  shutdown(false);
  const auto end = [this](int code) {
    if (session.exitProcess) {
      session.exitProcess(code);
    } else {
      std::exit(code);
    }
  };
  const auto sleep = [this](int32_t milliseconds) {
    if (session.sleep) {
      session.sleep(milliseconds);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
  };
  const auto closeBlack = [&black] {
    if (!black) return;
    black->destroy();
    black->release();
    black = nullptr;
  };
  if (exitAtRestart) {
    closeBlack();
    end(c_exitOrderly);
    return;
  }

  // The restarter takes this key as the new process's window being open: it
  // must never find the one this process made.
  platform::KeyStore().deleteKey(platform::c_initiatedKey);
  const std::string folder = session.programFolder.empty() ? platform::programFolder() : session.programFolder;
  const std::string tail = " +restart 1 " + carried.text;
  bool started = false;
  if (throughRestarter) {
    const std::vector<std::string> restarter = {folder + "Umbrit", std::to_string(platform::processId()),
                                                "+game " + mod + tail};
    // The restarter runs in this process's place: the terminal, the shell's
    // wait and Ctrl+C go on to the game it starts, and the shell reads the new
    // game's end, not this process being killed. Its own window covers the
    // screen from here on.
    closeBlack();
    std::fflush(nullptr);
    const bool replaced = session.replaceProgram ? session.replaceProgram(restarter, carried.environment)
                                                 : platform::replaceProgram(restarter, carried.environment);
    if (replaced) {
      end(c_exitOrderly);
      return;
    }
    started = platform::startProcess(restarter, carried.environment);
  } else {
    sleep(2000);
    const std::string arguments =
        asDedicated ? "+game " + mod + " +restart 1 +dedicated 1 " + carried.text : "+game " + mod + tail;
    // The next program stays in this one's process group: a server's terminal
    // (Ctrl+C, its console) and whatever supervises the group still reach it.
    started = platform::spawnProgram({folder + "Kestal", arguments}, {.extraEnvironment = carried.environment}) > 0;
  }
  if (!started) std::fprintf(stderr, "Restart: the next program could not be started from %s\n", folder.c_str());

  sleep(1000);
  closeBlack();
  end(c_exitOrderly);
}

}  // namespace orka::ks
