// Console objects of the file services: FileManager, FileChangeManager,
// ResourceManager and BitStream. Their commands join the io library's command
// list, which the io module registers at start-up.
#include "engine/core/ConsoleCommand.h"
#include "engine/core/Debug.h"
#include "engine/io/IFileChangeManager.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IResourceManager.h"
#include "engine/io/IoGlobals.h"
#include "engine/iofile/BitStreamSettings.h"
#include "engine/iofile/PathSafety.h"

namespace orka::tes2::io {

bool relativeCompressionEnabled = true;

namespace {

ConsoleCommandList& ioList() { return getModuleCommandList("io"); }

bool haveFileManager() { return g_fileManager != nullptr; }
bool haveFileChangeManager() { return g_fileChangeManager != nullptr; }
bool haveResourceManager() { return g_resourceManager != nullptr; }

// Commands that change files take paths inside the game's folders (or the
// user's settings folder) only.
bool allowed(const char* command, const std::string& path) {
  if (isPathInsideGameTree(path)) return true;
  ORKA_LOG(DTError) << "fileManager." << command << ": refused the path \"" << path
                    << "\": it leaves the game's folders";
  return false;
}

// ---- FileManager ----
ConsoleObject s_fileManagerObject("FileManager", c_fullAccess);

ConsoleFunction s_fileExists(ioList(), "fileExists", CKMethod, "bool", {"std::string"}, 1, 1,
                             [](ConsoleFunction& call) { call.setResultBool(g_fileManager->exists(call.argText(0))); },
                             haveFileManager, true);
ConsoleFunction s_deleteFile(ioList(), "deleteFile", CKMethod, "bool", {"std::string"}, 1, 1,
                             [](ConsoleFunction& call) {
                               const std::string& path = call.argText(0);
                               call.setResultBool(allowed("deleteFile", path) && g_fileManager->deleteFile(path));
                             },
                             haveFileManager, true);
ConsoleFunction s_moveFile(ioList(), "moveFile", CKMethod, "bool", {"std::string", "std::string"}, 2, 2,
                           [](ConsoleFunction& call) {
                             const std::string& from = call.argText(0);
                             const std::string& to = call.argText(1);
                             call.setResultBool(allowed("moveFile", from) && allowed("moveFile", to) &&
                                                g_fileManager->moveFile(from, to));
                           },
                           haveFileManager, true);
ConsoleFunction s_copyFile(ioList(), "copyFile", CKMethod, "bool", {"std::string", "std::string"}, 2, 2,
                           [](ConsoleFunction& call) {
                             const std::string& from = call.argText(0);
                             const std::string& to = call.argText(1);
                             // An existing target is never overwritten.
                             call.setResultBool(allowed("copyFile", from) && allowed("copyFile", to) &&
                                                g_fileManager->copyFile(from, to, true));
                           },
                           haveFileManager, true);
ConsoleFunction s_addMergeDirectory(ioList(), "addMergeDirectory", CKMethod, "bool", {"std::string", "std::string"},
                                    2, 2,
                                    [](ConsoleFunction& call) {
                                      call.setResultBool(
                                          g_fileManager->mountArchiveDirectory(call.argText(0), call.argText(1)));
                                    },
                                    haveFileManager, true);
ConsoleFunction s_removeMergeDirectory(ioList(), "removeMergeDirectory", CKMethod, "bool", {"std::string"}, 1, 1,
                                       [](ConsoleFunction& call) {
                                         call.setResultBool(g_fileManager->removeArchiveDirectory(call.argText(0)));
                                       },
                                       haveFileManager, true);
ConsoleFunction s_addPathOverload(ioList(), "addPathOverload", CKMethod, "bool", {"std::string", "std::string"}, 2,
                                  2,
                                  [](ConsoleFunction& call) {
                                    call.setResultBool(g_fileManager->addPathOverload(call.argText(0), call.argText(1)));
                                  },
                                  haveFileManager, true);
ConsoleFunction s_removePathOverload(ioList(), "removePathOverload", CKMethod, "bool",
                                     {"std::string", "std::string"}, 2, 2,
                                     [](ConsoleFunction& call) {
                                       call.setResultBool(
                                           g_fileManager->removePathOverload(call.argText(0), call.argText(1)));
                                     },
                                     haveFileManager, true);

// ---- FileChangeManager ----
ConsoleObject s_fileChangeManagerObject("FileChangeManager", c_fullAccess);

ConsoleFunction s_delayTime(
    ioList(), "delayTime", CKProperty, "float",
    [](ConsoleFunction& call) { call.setResultFloat(g_fileChangeManager->getDelayTime()); },
    [](ConsoleFunction& call) { g_fileChangeManager->setDelayTime(call.argFloat(0)); }, haveFileChangeManager, true);
ConsoleFunction s_enable(
    ioList(), "enable", CKProperty, "bool",
    [](ConsoleFunction& call) { call.setResultBool(g_fileChangeManager->isEnabled()); },
    [](ConsoleFunction& call) { g_fileChangeManager->setEnabled(call.argBool(0)); }, haveFileChangeManager, true);

// ---- ResourceManager ----
ConsoleObject s_resourceManagerObject("ResourceManager", c_fullAccess);

ConsoleFunction s_memoryLimit(
    ioList(), "memoryLimit", CKProperty, "uint",
    [](ConsoleFunction& call) { call.setResultUInt(g_resourceManager->getMemoryLimit()); },
    [](ConsoleFunction& call) { g_resourceManager->setMemoryLimit(call.argUInt(0)); }, haveResourceManager, true);
ConsoleFunction s_tempPrintPriorityList(ioList(), "tempPrintPriorityList", CKMethod, "void", {}, 0, 0,
                                        [](ConsoleFunction&) { g_resourceManager->printPriorityList(); },
                                        haveResourceManager, true);

// ---- BitStream ----
ConsoleObject s_bitStreamObject("BitStream", c_fullAccess);

ConsoleVariableProperty s_relativeCompressionEnabled(ioList(), "relativeCompressionEnabled",
                                                     &relativeCompressionEnabled);

}  // namespace
}  // namespace orka::tes2::io
