// The menu-facing commands of the "game" console object and their module.
// Each command is available only while the page it serves exists, so a
// settings file run without the front end finds no command of that name.
#include "menus/commands/MenuCommandModule.h"

#include "engine/core/ConsoleDictionary.h"
#include "engine/menu/MenuModule.h"
#include "game/root/GameHosts.h"
#include "menus/GameGuiClasses.h"
#include "menus/ModFolder.h"
#include "menus/PageManagers.h"
#include "menus/join/InternetJoinPage.h"

namespace orka::ks {

tes2::ConsoleCommandList& menuCommandList() { return tes2::getModuleCommandList("menus"); }

bool MenuCommandModule::init() {
  glyx::registerGameGuiClasses();
  // The movie node looks for its pictures in the running mod's folder.
  glyx::setModFolderSource([]() -> std::string { return g_gameSetup ? g_gameSetup->getModPath() : std::string(); });
  tes2::menu::registerMenuConsoleCommands();
  tes2::consoleDictionary().registerCommands(menuCommandList());
  return true;
}

tes2::IModule* createMenuCommandModule() { return new MenuCommandModule(); }

namespace {

using tes2::CKMethod;
using tes2::ConsoleFunction;

// ---- the server list file's commands ----

InternetJoinPage* internetPage() {
  menus::FrontEndManager* manager = menus::frontEndManager();
  return manager ? dynamic_cast<InternetJoinPage*>(manager->getInternetJoinPage()) : nullptr;
}

bool internetPageExists() { return internetPage() != nullptr; }

using RecordSetter = void (InternetJoinPage::*)(const std::string&);

// The whole argument as the console hands it over, unchecked: the file's
// writer made it a single quoted value.
template <RecordSetter Set>
void setRecord(ConsoleFunction& call) {
  if (call.argumentCount() == 1) (internetPage()->*Set)(call.argText(0));
}

struct RecordCommand : ConsoleFunction {
  RecordCommand(const char* name, Execute execute)
      : ConsoleFunction(menuCommandList(), name, CKMethod, "void", {"std::string"}, 1, 1, execute,
                        &internetPageExists) {}
};

struct RecordEdge : ConsoleFunction {
  RecordEdge(const char* name, Execute execute)
      : ConsoleFunction(menuCommandList(), name, CKMethod, "void", {}, 0, 0, execute, &internetPageExists) {}
};

tes2::ConsoleObject s_game("Game", tes2::c_fullAccess);

RecordEdge s_begin("begin", [](ConsoleFunction& call) {
  if (call.argumentCount() == 0) internetPage()->beginServerRecord();
});
RecordCommand s_hostname("hostname", &setRecord<&InternetJoinPage::setRecordHostname>);
RecordCommand s_hostip("hostip", &setRecord<&InternetJoinPage::setRecordHostip>);
RecordCommand s_hostport("hostport", &setRecord<&InternetJoinPage::setRecordHostport>);
RecordCommand s_queryport("queryport", &setRecord<&InternetJoinPage::setRecordQueryport>);
RecordCommand s_mapname("mapname", &setRecord<&InternetJoinPage::setRecordMapname>);
RecordCommand s_numPlayers("numPlayers", &setRecord<&InternetJoinPage::setRecordNumPlayers>);
RecordCommand s_maxPlayers("maxPlayers", &setRecord<&InternetJoinPage::setRecordMaxPlayers>);
RecordCommand s_gameType("gameType", &setRecord<&InternetJoinPage::setRecordGameType>);
RecordCommand s_ping("ping", &setRecord<&InternetJoinPage::setRecordPing>);
RecordCommand s_password("password", &setRecord<&InternetJoinPage::setRecordPassword>);
RecordCommand s_dedicated("dedicated", &setRecord<&InternetJoinPage::setRecordDedicated>);
RecordCommand s_status("status", &setRecord<&InternetJoinPage::setRecordStatus>);
RecordCommand s_version("version", &setRecord<&InternetJoinPage::setRecordVersion>);
RecordCommand s_gameName("gameName", &setRecord<&InternetJoinPage::setRecordGameName>);
RecordCommand s_mapId("mapId", &setRecord<&InternetJoinPage::setRecordMapId>);
RecordCommand s_reservedslots("reservedslots", &setRecord<&InternetJoinPage::setRecordReservedslots>);
RecordEdge s_end("end", [](ConsoleFunction& call) {
  if (call.argumentCount() == 0) internetPage()->endServerRecord();
});

}  // namespace

}  // namespace orka::ks
