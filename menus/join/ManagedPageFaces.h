#pragma once
// The join pages' faces over the pages the front-end and in-game managers
// hold: the join (loading) page, the general options page and the filter
// page. What those pages do not offer yet is left out here and noted.
#include "menus/JoinPage.h"
#include "menus/PageManagers.h"
#include "menus/join/JoinPageHosts.h"

namespace orka::ks {

class ManagedLoadingPage final : public IJoinLoadingPage {
 public:
  explicit ManagedLoadingPage(menus::IJoinPage* page) : m_page(page) {}
  // Another join page than ours keeps no attempt counter or picture switch.
  void setAttemptCount(int32_t count) override {
    if (auto* page = dynamic_cast<JoinPage*>(m_page)) page->setAttemptCount(count);
  }
  void setLoadState(int32_t state) override {
    // Through the face: a qualified call would name the pure declaration.
    if (m_page) static_cast<menus::IHostJoinPage*>(m_page)->setLoadState(state);
  }
  void setInfoText(const std::u16string& text) override {
    if (m_page) m_page->setInfoText(text);
  }
  void setErrorText(const std::u16string& text) override {
    if (m_page) m_page->setErrorText(text);
  }
  void setShowDefaultLoadingPicture(bool on) override {
    if (auto* page = dynamic_cast<JoinPage*>(m_page)) page->setShowDefaultLoadingPicture(on);
  }
  void setTransitionEffect(int32_t value) override {
    if (m_page) m_page->setTransitionEffect(value);
  }
  std::string getPassword() override { return m_page ? m_page->getPassword() : std::string(); }

 private:
  menus::IJoinPage* m_page;
};

class ManagedOptionsPage final : public IJoinOptionsPage {
 public:
  explicit ManagedOptionsPage(menus::IGeneralOptionsPage* page) : m_page(page) {}
  void saveWithoutConfirmation() override {
    if (m_page) static_cast<menus::IHostOptionsPage*>(m_page)->save();
  }
  void loadOptions() override {
    if (m_page) m_page->loadOptions();
  }
  // The options page offers no player name through its faces yet.
  std::string getPlayerName() override { return {}; }
  int32_t getConnectionSetting() override { return m_page ? m_page->getConnectionSetting() : 0; }

 private:
  menus::IGeneralOptionsPage* m_page;
};

}  // namespace orka::ks
