// The patch check from the menu or the command line, and its two answers.
#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/ExitStatus.h"
#include "app/PatchCheckClient.h"
#include "app/PatchMenu.h"
#include "app/Setup.h"
#include "engine/core/Debug.h"
#include "game/root/Game.h"
#include "platform/sys/ChildProcess.h"
#include "platform/sys/KeyStore.h"
#include "platform/sys/Process.h"
#include "platform/sys/WebPage.h"

namespace orka::ks {

namespace {

void patchLog(const std::string& text) { ORKA_LOG_AT(tes2::DTLog, __FILE__, __LINE__, "") << text; }

void askPatchService(PatchHandler handler, void* user, int timeoutMs) {
  PatchCheckClient client(patchCheckEndpoint(), timeoutMs);
  std::string message;
  client.check(c_patchProductId, Game::getVersionTitle(), c_patchDistributionId, handler, true, user, message);
  if (!message.empty()) patchLog(message);
}

}  // namespace

UpdaterServices& updaterServices() {
  static UpdaterServices services;
  return services;
}

void Setup::checkForPatch() { askPatchService(&Setup::runUpdater, patchMenu, patchCheckTimeoutMs); }

void Setup::checkForAvailablePatch() {
  askPatchService(&Setup::recordPatchAvailable, patchMenu, patchCheckTimeoutMs);
}

void Setup::runUpdater(bool available, bool, const std::string&, int32_t, const std::string& url, void* user) {
  auto* menu = static_cast<IPatchMenu*>(user);
  if (!available) {
    if (menu) menu->patchNotAvailable();
    return;
  }
  const UpdaterServices& services = updaterServices();
  if (url.find(".exe") != std::string::npos || url.find(".zip") != std::string::npos) {
    // Beside the program only: never a "Quillop" that the search path or the working folder offers.
    const std::string folder = services.programFolder.empty() ? platform::programFolder() : services.programFolder;
    if (folder.empty() || platform::spawnProgram({folder + "Quillop", url}) < 0)
      patchLog("The updater " + folder + "Quillop cannot be started");
    if (services.sleep) {
      services.sleep(1000);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    }
  } else if (!platform::openWebPage(url)) {
    patchLog("The patch page " + url + " cannot be opened");
  }
  if (menu) {
    menu->exit();
  } else if (services.exitProcess) {
    services.exitProcess(c_exitOrderly);
  } else {
    std::exit(c_exitOrderly);
  }
}

void Setup::recordPatchAvailable(bool available, bool, const std::string&, int32_t, const std::string&, void*) {
  if (!platform::KeyStore().setValue("SOFTWARE\\Fraymark", "PatchAvailable", available ? "1" : "0"))
    patchLog("PatchAvailable cannot be written to the key store");
}

}  // namespace orka::ks
