#pragma once
// The browser stack over a real file manager on a temporary folder, with
// helpers to run console lines and read the internet list's cells.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/io/IoGlobals.h"
#include "engine/iofile/FileManager.h"
#include "tests/engine/iofile/IoFileTestSupport.h"
#include "tests/menus/commands/BrowserStack.h"

namespace orka::ks::test {

class BrowserConsole : public tes2::io::test::FileManagerFolderTest {
 protected:
  void SetUp() override {
    FileManagerFolderTest::SetUp();
    tes2::io::g_fileManager = m_manager;
    stack = std::make_unique<BrowserStack>(m_root);
    ASSERT_NE(stack->page, nullptr);
    ASSERT_NE(stack->info, nullptr);
    ASSERT_NE(stack->list, nullptr);
    page = stack->page;
    info = stack->info;
    list = stack->list;
    manager = stack->manager.get();
    module = stack->module;
  }
  void TearDown() override {
    stack.reset();
    tes2::io::g_fileManager = nullptr;
    FileManagerFolderTest::TearDown();
  }

  std::string run(const std::string& line) {
    std::string result;
    stack->console.execute(line, result, tes2::c_fullAccess);
    return result;
  }
  // Every line of the text, as a script's lines run.
  void runLines(const std::string& text) {
    std::string output;
    stack->console.executeText(text, output, false, false, false, true, true);
  }
  int32_t entries() const { return list->getColumnCount(); }
  std::string cell(int32_t column, int32_t entry) const {
    return list->getCellText(static_cast<unsigned>(column), static_cast<unsigned>(entry));
  }
  int32_t serverDataCount() const {
    matchmaking::JoinMatchmaking* join = manager->getJoinMatchmaking();
    int32_t count = 0;
    for (matchmaking::ServerData* s = join ? join->serversFirst : nullptr; s; s = s->next) ++count;
    return count;
  }

  std::unique_ptr<BrowserStack> stack;
  InternetJoinPage* page = nullptr;
  ServerInfoPage* info = nullptr;
  glyx::KsListBoxData* list = nullptr;
  matchmaking::MatchmakingManager* manager = nullptr;
  tes2::IModule* module = nullptr;
};

}  // namespace orka::ks::test
