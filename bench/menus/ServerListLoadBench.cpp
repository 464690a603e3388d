// A server list file of 5,000 servers loaded into the internet list (each
// block's commands through the console, each game.end adding an entry and a
// server record for the browser), against a file of as many lines that call
// a game command doing nothing. Prints both line rates and their ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/common/RatioReport.h"
#include "engine/core/ConsoleCommand.h"
#include "engine/io/IoGlobals.h"
#include "engine/iofile/FileManager.h"
#include "engine/iofile/FlatArchive.h"
#include "engine/iofile/Win32FileSystem.h"
#include "menus/join/ServerListCache.h"
#include "tests/menus/commands/BrowserStack.h"

namespace {

using namespace orka;
using namespace orka::ks;

constexpr int c_servers = 5000;
constexpr int c_linesPerServer = 19;  // 18 commands and an empty line

tes2::ConsoleObject s_game("Game", tes2::c_fullAccess);
tes2::ConsoleFunction s_nothing(tes2::getModuleCommandList("serverListBench"), "benchNothing", tes2::CKMethod, "void",
                                {"std::string"}, 1, 1, [](tes2::ConsoleFunction&) {});

std::string makeTempRoot() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kestal-serverlist-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) std::abort();
  return pattern;
}

void writeFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

struct Setup {
  Setup() : root(makeTempRoot()) {
    manager->setFileSystem(fileSystem);
    manager->addArchiveHandler(handler);
    tes2::io::g_fileManager = manager;
    tes2::consoleDictionary().registerCommands(tes2::getModuleCommandList("serverListBench"));
    stack = std::make_unique<test::BrowserStack>(root);
    stack->manager->openServerBrowser();

    std::string servers, nothing;
    for (int i = 0; i < c_servers; ++i) {
      CachedServer s;
      s.shownName = "> Server " + std::to_string(i) + " 100% fun";
      s.address = "10." + std::to_string(i / 65536) + "." + std::to_string(i / 256 % 256) + "." +
                  std::to_string(i % 256);
      s.hostPort = "14567";
      s.queryPort = 23000;
      s.mapName = "Gold_Coast";
      s.playerCount = std::to_string(i % 33) + "/32(2)";
      s.gameType = "conquest";
      s.ping = std::to_string(20 + i % 300);
      s.password = "0";
      s.dedicated = "1";
      s.version = "1.0";
      s.status = "3";
      s.gameName = "Kestal";
      s.mapId = "1";
      servers += formatServerBlock(s);
      for (int line = 0; line < c_linesPerServer - 1; ++line) nothing += "game.benchNothing \"" + s.address + "\"\n";
      nothing += "\n";
    }
    writeFile(root + "/Settings/Profiles/Custom/ServerList.con", servers);
    nothingPath = root + "/Nothing.con";
    writeFile(nothingPath, nothing);
  }
  ~Setup() {
    stack.reset();
    tes2::consoleDictionary().unregisterCommands(tes2::getModuleCommandList("serverListBench"));
    tes2::io::g_fileManager = nullptr;
    manager->release();
    handler->release();
    fileSystem->release();
    std::filesystem::remove_all(root);
  }

  std::string root;
  std::string nothingPath;
  tes2::io::Win32FileSystem* fileSystem = new tes2::io::Win32FileSystem();
  tes2::io::FlatArchiveHandler* handler = new tes2::io::FlatArchiveHandler();
  tes2::io::FileManager* manager = new tes2::io::FileManager();
  std::unique_ptr<test::BrowserStack> stack;
};

Setup& setup() {
  static Setup s;
  return s;
}

void BM_ServerListLoad(benchmark::State& state) {
  Setup& s = setup();
  InternetJoinPage& page = *s.stack->page;
  for (auto _ : state) {
    state.PauseTiming();
    page.startFullUpdate();  // both lists empty, as on a first visit
    state.ResumeTiming();
    page.loadInternetServers();
    if (page.getListModel()->getColumnCount() != c_servers) std::abort();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * c_servers * c_linesPerServer);
}
BENCHMARK(BM_ServerListLoad)->Unit(benchmark::kMillisecond);

void BM_EmptyCommandLines(benchmark::State& state) {
  Setup& s = setup();
  for (auto _ : state) {
    if (!s.stack->application.runScript(s.nothingPath)) std::abort();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * c_servers * c_linesPerServer);
}
BENCHMARK(BM_EmptyCommandLines)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  orka::bench::runAndPrintRatio(argc, argv, "ServerListLoad", "server list load", "EmptyCommandLines",
                                "empty game commands", orka::bench::itemsPerSecond("lines/s"));
  return 0;
}
