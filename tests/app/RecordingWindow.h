#pragma once
// A window that notes what is done to it ("create <title> <w>x<h> popup=<0|1>
// cursor=<0|1>", "destroy") in a journal shared with the test.
#include <string>
#include <vector>

#include "engine/core/RefCounted.h"
#include "engine/rend/IWindow.h"

namespace orka::ks {

class RecordingWindow final : public tes2::RefCounted<tes2::IWindow> {
 public:
  explicit RecordingWindow(std::vector<std::string>& journal, bool creates = true)
      : m_journal(journal), m_creates(creates) {}
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override { return iid == tes2::IID_IWindow ? this : nullptr; }
  bool create(const std::string& title, int width, int height, bool popup, bool hideCursor, int) override {
    m_journal.push_back("create " + title + " " + std::to_string(width) + "x" + std::to_string(height) +
                        " popup=" + std::to_string(popup) + " cursor=" + std::to_string(!hideCursor));
    m_title = title;
    return m_creates;
  }
  bool isCreated() override { return true; }
  bool hasFocus() override { return true; }
  const std::string& getTitle() override { return m_title; }
  int32_t getReservedA() override { return 0; }
  int32_t getReservedB() override { return 0; }
  bool isValid() override { return true; }
  void destroy() override { m_journal.push_back("destroy"); }
  void show(bool) override {}
  bool isShown() override { return true; }
  void setHideCursor(bool) override {}
  bool getHideCursor() override { return false; }
  tes2::WindowHandle getHandle() override { return nullptr; }
  void addMessageListener(tes2::WindowMessageListener) override {}
  void removeMessageListener(tes2::WindowMessageListener) override {}

 private:
  std::vector<std::string>& m_journal;
  bool m_creates;
  std::string m_title;
};

}  // namespace orka::ks
