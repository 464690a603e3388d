#pragma once
// The in-game help boxes: a heading, a body, up to ten key lines and a footer
// naming the key that closes the box, with a status line that tells how to
// switch tool tips on or off. The game hands the page tool-tip definitions;
// the page keeps each one it has seen, lets a new one replace the one on
// screen by priority, fills the texts from the lexicon and remembers which
// once-only tips were shown. How long a tip stays is the menu file's: it
// advances "ToolTipTime" up to "MaxToolTipTime". One page in the program,
// reached through toolTipPage(); main thread only.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "menus/HudPage.h"
#include "menus/OptionsPageHosts.h"

namespace orka::glyx {
class WstringData;
}

namespace orka::ks {

// One tool-tip definition as the game hands it over.
struct ToolTipInfo {
  int32_t index = 0;
  bool once = false;
  // The page's own: true until the tip is first shown.
  bool unshown = true;
  int32_t priority = 0;
  float time = 0.0f;
  bool small = false;
  // The body's lexicon key; + "_HEADING" is the heading, + "_1" ... the key lines.
  std::string textKey;
  int32_t keyCount = 0;

  ToolTipInfo() = default;
  // The callers' order.
  ToolTipInfo(int32_t index, std::string textKey, float time, bool small, int32_t keyCount, int32_t priority,
              bool once)
      : index(index), once(once), priority(priority), time(time), small(small), textKey(std::move(textKey)),
        keyCount(keyCount) {}
};

struct ToolTipPageLinks {
  // The general options' "ToolTip"; empty: the front end's general options
  // page, on without one. Tips show only while this and setToolTipsOn both say on.
  std::function<bool()> toolTipsOn;
  // The controls page's key name of a player input; empty: the front end's
  // controls page (none without one).
  std::function<std::u16string(int32_t input)> inputKeyName;
  // The menu host's count of shown tool tips; empty: not counted.
  std::function<void()> countShown;
  menus::OptionsTexts texts;
};

class ToolTipPage final : public HudPage, public menus::IToolTipPage {
 public:
  static constexpr const char* c_path = "ToolTip";
  static constexpr const char* c_keyPath = "ToolTip/Key";
  static constexpr const char* c_textPath = "ToolTip/Text";
  static constexpr const char* c_radioPath = "Radio";
  static constexpr int32_t c_keyLines = 10;
  // The controls row of the tool-tip key.
  static constexpr int32_t c_toolTipInput = 65;

  explicit ToolTipPage(const ToolTipPageLinks& links = {});
  ~ToolTipPage() override;

  void setLinks(const ToolTipPageLinks& links) { m_links = links; }

  bool registerData() override;
  // The spawn screen and the HUD decide when tips come; these do nothing.
  void show() override {}
  void hide() override {}

  void showToolTip(const ToolTipInfo& info);
  // Closes the tip with that index when it is the one on screen.
  void hideToolTip(int32_t index);
  void hideCurrentToolTip() { hideToolTip(m_toolTipIndex); }
  // Queues a copy the first time an index is seen; nothing afterwards.
  void registerToolTip(const ToolTipInfo& info);
  // The controls page's name of the key with that input id.
  void setKeyName(int32_t index, int32_t keyNumber, int32_t input);
  void storeKeyName(int32_t index, int32_t keyNumber, const std::u16string& name);
  std::u16string getKeyName(int32_t index, int32_t keyNumber) const;
  // The status line: "ShowToolTipText" on, the state and the change text.
  void setStateText(const std::u16string& text, const std::u16string& changeText);
  // The queue itself: the status step takes the first off when nothing shows.
  std::deque<ToolTipInfo*>& getPending() { return m_pending; }

  // The vehicle tool tips by world::ToolTipType: -1 (text unchanged) outside the table.
  static int32_t toolTipIndexForType(int32_t type);
  static void toolTipTextForType(int32_t type, std::string& text);

  // menus::IToolTipPage (the general options page)
  // Tips are being switched off: the tip on screen goes whatever the option
  // says already; the status line is the caller's.
  void hideToolTip() override;
  void setToolTipsOn(bool on) override { m_toolTipsOn = on; }
  void setText(const std::u16string& first, const std::u16string& second) override { setStateText(first, second); }
  void setShowRadioToolTip(bool on) override { m_showRadioToolTip = on; }

  // The general options' switch and the page's own both on.
  bool toolTipsOn() const;
  bool isShowing() const { return m_showToolTip; }
  bool getShowRadioToolTip() const { return m_showRadioToolTip; }
  bool getFadeToolTipText() const { return m_fadeToolTipText; }
  void setFadeToolTipText(bool fade) { m_fadeToolTipText = fade; }
  int32_t getToolTipIndex() const { return m_toolTipIndex; }
  const ToolTipInfo* getCurrent() const { return m_current; }
  float getMaxToolTipTime() const { return m_maxToolTipTime; }
  bool isSmall() const { return m_smallToolTip; }
  const std::u16string& getBodyText() const { return m_bodyText; }
  const std::u16string& getHeadingText() const { return m_headingText; }
  const std::u16string& getFooterText() const { return m_footerText; }
  const std::u16string& getKeyLineName(int32_t line) const { return m_keyName.at(static_cast<size_t>(line)); }
  const std::u16string& getKeyLineText(int32_t line) const { return m_keyText.at(static_cast<size_t>(line)); }
  bool getShowToolTipText() const { return m_showToolTipText; }
  const std::u16string& getStateText() const { return m_stateText; }
  const std::u16string& getStateChangeText() const { return m_stateChangeText; }

 private:
  struct KeyNameEntry {
    int32_t index;
    int32_t keyNumber;
    std::u16string name;
  };

  std::u16string inputKeyName(int32_t input) const;
  std::u16string toolTipKeyName() const { return inputKeyName(c_toolTipInput); }
  ToolTipInfo* findKnown(int32_t index);
  void putText(glyx::WstringData* data, std::u16string& copy, const std::u16string& text);

  ToolTipPageLinks m_links;
  bool m_toolTipsOn = true;
  bool m_showToolTip = false;
  bool m_showRadioToolTip = false;
  int32_t m_toolTipIndex = -1;
  float m_toolTipTime = 0.0f;
  float m_maxToolTipTime = 45.0f;
  bool m_smallToolTip = false;
  bool m_showToolTipText = false;
  bool m_fadeToolTipText = false;
  std::u16string m_bodyText, m_headingText, m_footerText, m_stateText, m_stateChangeText;
  std::vector<std::u16string> m_keyName = std::vector<std::u16string>(c_keyLines);
  std::vector<std::u16string> m_keyText = std::vector<std::u16string>(c_keyLines);
  glyx::WstringData* m_bodyData = nullptr;
  glyx::WstringData* m_headingData = nullptr;
  glyx::WstringData* m_footerData = nullptr;
  glyx::WstringData* m_stateData = nullptr;
  glyx::WstringData* m_stateChangeData = nullptr;
  std::vector<glyx::WstringData*> m_keyNameData = std::vector<glyx::WstringData*>(c_keyLines);
  std::vector<glyx::WstringData*> m_keyTextData = std::vector<glyx::WstringData*>(c_keyLines);
  std::vector<std::unique_ptr<ToolTipInfo>> m_known;
  std::deque<ToolTipInfo*> m_pending;
  std::vector<KeyNameEntry> m_keyNames;
  ToolTipInfo* m_current = nullptr;
};

// The program's tool-tip page: the last one made; null once it has gone.
ToolTipPage* toolTipPage();

}  // namespace orka::ks
