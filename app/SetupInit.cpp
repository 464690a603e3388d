// The first start-up stage: modules, files, log file, system information and
// the display bring-up.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <thread>

#include "app/AppHosts.h"
#include "app/ContentFolder.h"
#include "app/CpuInfo.h"
#include "app/CrashGuard.h"
#include "app/ExitStatus.h"
#include "app/AppMenu.h"
#include "app/GameDisplay.h"
#include "app/GameFolder.h"
#include "app/SavedDisplayMode.h"
#include "app/Setup.h"
#include "app/WorldNameTags.h"
#include "engine/core/Debug.h"
#include "engine/core/Localization.h"
#include "engine/core/Profiler.h"
#include "engine/geom/IGeometryTemplateManager.h"
#include "engine/io/IInputDevice.h"
#include "engine/rend/IShaderManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/input/SocketFactory.h"
#include "engine/input/InputSampler.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/OldConsole.h"
#include "engine/iofile/FlatArchive.h"
#include "engine/iofile/Win32FileSystem.h"
#include "engine/net/NetworkDescriptorManager.h"
#include "engine/rend/AppServices.h"
#include "engine/rend/IWindow.h"
#include "engine/rend/ITextureManager.h"
#include "engine/world/WorldFunctions.h"
#include "engine/world/physics/MaterialArmorModule.h"
#include "game/root/Game.h"
#include "game/score/ScoreManager.h"
#include "game/templates/ProjectileServices.h"
#include "platform/sys/ProcessInfo.h"
#include "platform/window/Window.h"

namespace orka::ks {

namespace {

using namespace tes2;

bool g_createdDescriptorManager = false;

void handleDebug(int level, const std::string& module, const std::string& fileName, int line,
                 const std::string& expression, const std::string& message, const std::string& sourcePath) {
  if (Setup* setup = app()) {
    setup->logMessage(level, module, fileName, line, expression, message, sourcePath);
  } else {
    std::fprintf(stderr, "%s\n", message.c_str());
  }
}

void logLine(const std::string& text) { ORKA_LOG_AT(DTLog, __FILE__, __LINE__, "") << text; }

std::string joinedInitPath(const std::string& modPath) {
  std::string path = modPath + "/init.con";
  for (size_t at; (at = path.find("//")) != std::string::npos;) path.erase(at, 1);
  return path;
}

}  // namespace

bool setDebugHandlerAll() {
  for (int level = 0; level < c_debugLevelCount; ++level) setDebugHandler(level, handleDebug);
  return true;
}

bool Setup::registerModules() {
  return registerModules(modules ? *modules : moduleTable(), registry ? *registry : *g_classManager);
}

bool Setup::registerModules(const ModuleTable& table, IClassManager& classes) {
  for (IModule* module : table) {
    if (!module) break;
    classes.registerModule(module);
    m_registered.push_back(module);
  }
  classes.setDefaultClass(50040, 50041);
  // The later binding wins: plain objects are player objects.
  classes.setDefaultClass(50040, 50061);
  classes.setDefaultClass(40005, 40051);
  classes.setDefaultClass(50000, 50001);
  // Bound only when the class exists, so a build without it keeps the default.
  for (auto [name, classId] : {std::pair<const char*, ClassId>{"HeightMap", 0x8b039bfd},
                               {"InputDeviceManager", 0x072ed200}}) {
    std::string className;
    if (classes.getClassName(classId, className)) classes.setSingletonClass(name, classId);
  }
  classes.createAllSingletons();
  for (IModule* module : table) {
    if (!module) break;
    module->init();
  }
  // The game's managers live in the process registry.
  if (&classes == g_classManager) {
    world::replaceSpawnPointManager(50312);
    world::createMaterialManager();
    createScoreManager();
    if (g_profiler) g_profiler->enable(false);
  }
  return true;
}

bool Setup::openLogFile() {
  io::IFileManager* files = io::g_fileManager;
  if (!files) {
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "No file manager: the log file cannot be opened";
    return false;
  }
  IClassManager& classes = registry ? *registry : *g_classManager;
  auto* fileSystem = static_cast<io::IFileSystem*>(
      classes.createInstance(io::CLSID_Win32FileSystem, io::IID_IFileSystem, nullptr));
  auto* flatArchives = static_cast<io::IArchiveHandler*>(
      classes.createInstance(io::CLSID_FlatArchiveHandler, io::IID_IArchiveHandler, nullptr));
  if (fileSystem) files->setFileSystem(fileSystem);
  if (flatArchives) files->addArchiveHandler(flatArchives);
  // What the build made of the mod is read from beside the program.
  useContentFolder(*files);

  std::string name;
  if (!platform::computerName(name)) {
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "Unable to retrive computername";
    name.clear();
  }
  computerName = name;
  logFileName = "KsLog_" + name + ".log";
  // A read-only game folder logs under the documents folder.
  std::string logPath = writableGamePath(modPath + "Logs/" + logFileName);
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(logPath).parent_path(), ec);
  if (logFile) logFile->release();
  // Appended to: an earlier run's record (a crash's) stays, and a second
  // process started in the same folder never cuts a running server's log.
  errno = 0;
  logFile = files->open(logPath, io::FCOpenAlways, io::FAWrite, 0);
  const int openError = errno;
  if (!logFile)
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "Unable to create the log file " << logPath
                                                 << (openError ? std::string(": ") + std::strerror(openError) : "");
  else
    setCrashLogFile(logPath);
  logLine("==== Log opened by process " + std::to_string(::getpid()));

  logLine("Version " + Game::getVersionString() + " " + c_buildText);
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char created[64];
  std::snprintf(created, sizeof created, "Log created %04d/%02d/%02d:%02d.%02d", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
  logLine(created);
  logLine("--------------------------\n");

  std::string initPath = joinedInitPath(modPath);
  if (!files->exists(initPath)) {
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "The mod has no init script: " << initPath;
    std::fflush(nullptr);
    std::_Exit(c_exitNoModInit);
  }
  modInitFinished = false;
  std::string output;
  io::getMainConsole()->runPath(initPath, std::vector<std::string>(8), output);
  modInitFinished = true;

  if (fileSystem) fileSystem->release();
  if (flatArchives) flatArchives->release();
  return true;
}

bool Setup::addTools() {
  for (const char* name : {"ObjectEditor", "Benchmark", "ObjectAssembler"})
    if (!toolHandler().addTool(name)) return false;
  return true;
}

bool Setup::init() {
  setDebugHandlerAll();
  if (dedicated) {
    quitWithoutEndScript = true;
    // A server shows nothing: its projectiles make no start effects.
    setDedicatedTemplates(true);
    useMenu = false;
    displayActive = false;
    gNoDisplay = true;
    // A dedicated server never takes the screen over.
    display->fullScreen = false;
    lockFps = 2 * 30.0f;
  }
  registerModules();
  // A settings file's "run Profiles/<name>/Video.con" names a file beside
  // itself; the program's own runs name scripts in full (runPath).
  if (io::OldConsole* console = io::getMainConsole()) console->setUseRelativePaths(true);

  if (!net::g_networkDescriptorManager) {
    net::g_networkDescriptorManager = new net::NetworkDescriptorManager();
    g_createdDescriptorManager = true;
  }
  if (!io::g_socketFactory && !io::createSocketFactory()) {
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "Unable to create the socket layer";
    return false;
  }

  localization().setLanguage(getLanguageId());

  if (!openLogFile()) return false;
  loadModList();
  mountArchives(activeMod.name);

  if (io::g_fileManager) restoreSavedDisplayMode(*io::g_fileManager, display->fullScreen);

  logLine("SystemInfo:");
  logLine("-----------\n");
  detectCpu();
  logLine("Cpu:");
  logLine(std::string("Running on ") + cpuInfo().name + " at " + std::to_string(cpuInfo().mhz) + " MHz");
  uint32_t features = cpuInfo().features;
  if (features & c_cpuFeature3DNow) logLine("Supports AMD 3DNow");
  if (features & c_cpuFeatureMmx) logLine("Supports MMX");
  if (features & c_cpuFeatureSse) logLine("Supports SSE");
  if (features & c_cpuFeatureSse2) logLine("Supports SSE2");
  logLine("\n");

  display->registerTextureHandlers();
  if (!displayActive && gTextureManager) gTextureManager->setLoadingDisabled(true);
  display->registerShaderHandler();
  logLine("Renderer:");

  if (!display->openWindow()) return false;
  // The textures the previous run used, loaded up front now that the renderer is up.
  if (displayActive && gTextureManager) gTextureManager->readPreCache();
  if (!createThreadedInput()) return false;
  if (!display->createShadowTextures() || !display->createDecalManager() ||
      !display->createPatchShaderBuilder())
    return false;
  if (!display->createObjectDrawer() || !display->createMainView()) return false;
  nameTagDrawer = createGameNameTagDrawer(*this).release();
  // A graphical client gets the menus; a dedicated server the menu host that
  // reports it, which draws nothing; a tool mode none.
  // The menus' pictures are drawn at their own size: no mipmaps for them.
  if (gTextureManager) gTextureManager->setMipmaps(false);
  menu = makeAppMenu(*this, !dedicated && displayActive && !gNoDisplay);
  if (gTextureManager) gTextureManager->setMipmaps(true);
  if (!addTools()) return false;
  while (!display->hasFocus()) {
    if (quitRequested || !platform::pumpMessages()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return !quitRequested;
}

bool Setup::shutdown(bool restoreDisplayMode) {
  // The keyboard grab of a level load must not outlive the program.
  setSystemKeysEnabled(true);
  const auto step = [this](int number) {
    if (session.shutdownStep) session.shutdownStep(number);
  };
  // Read before the display goes: the mode is switched back only from full screen.
  const bool fullScreen = display && display->fullScreen;
  step(1);
  displayActive = false;
  step(2);
  saveAdminSettings();
  if (menu) {
    step(3);
    menu.reset();
  }
  if (nameTagDrawer) {
    step(4);
    delete nameTagDrawer;
    nameTagDrawer = nullptr;
  }
  if (display) {
    step(5);
    display->releaseBinkResources();
  }
  step(6);
  if (display) display->releaseFonts();
  if (world::g_objectTemplateManager) world::g_objectTemplateManager->deleteAllTemplates();
  if (geom::g_geometryTemplateManager) geom::g_geometryTemplateManager->deleteAll();
  if (gShaderManager) gShaderManager->releaseAll();
  // A run that drew (its window is still open) leaves its textures for the next start.
  if (gTextureManager && window) gTextureManager->writePreCache();
  if (gTextureManager) gTextureManager->unloadAll();
  if (window) {
    step(7);
    if (display && display->services.windowMessageHandler)
      window->removeMessageListener(display->services.windowMessageHandler);
    window->destroy();
    window->release();
    window = nullptr;
  }
  if (inputSampler) {
    step(8);
    inputSampler.reset();
    if (io::IInputDeviceManager* devices = io::g_inputDeviceManager) devices->unacquire(-1);
  }
  // After the input sampler and before the renderer and the modules: no sound
  // work runs on released objects.
  step(9);
  sound.stop();
  step(10);
  destroyGlobalProfiler();
  if (display) {
    step(11);
    // Device objects go before the modules that made them.
    display->setDisplayLost(true);
    display->releaseResources();
    display->shutdownWindow();
  }
  if (restoreDisplayMode && fullScreen && displayModeRestored()) {
    step(12);
    IDisplayModes& modes = session.displayModes ? *session.displayModes : systemDisplayModes();
    modes.setRegistryMode(savedDisplayMode(), true);
  }
  step(13);
  IClassManager* classes = registry ? registry : g_classManager;
  for (auto it = m_registered.rbegin(); it != m_registered.rend(); ++it) {
    (*it)->shutdown();
    if (classes) classes->unregisterModule(*it);
  }
  m_registered.clear();
  step(14);
  setSystemKeysEnabled(true);
  if (g_createdDescriptorManager) {
    delete net::g_networkDescriptorManager;
    net::g_networkDescriptorManager = nullptr;
    g_createdDescriptorManager = false;
  }
  // Here rather than at the end of the run: a quit during a load ends the
  // process straight after the shutdown. A file left behind would name a
  // process that no longer runs; a restart's mark stays.
  if (ownsPidFile) removeOwnPidFile(pidFile);
  ownsPidFile = false;
  setCrashPidFile("");
  logLine("Shutdown complete");
  clearCrashLogFile();
  if (logFile) {
    logFile->release();
    logFile = nullptr;
  }
  step(15);
  return true;
}

}  // namespace orka::ks
