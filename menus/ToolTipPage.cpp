#include "menus/ToolTipPage.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "glyx/StringData.h"
#include "glyx/System.h"
#include "menus/ControlsOptionsPage.h"
#include "menus/GeneralOptionsPage.h"
#include "menus/MenuPage.h"

namespace orka::ks {

namespace {

ToolTipPage* s_toolTipPage = nullptr;

struct VehicleToolTip {
  int32_t index;
  const char* textKey;
};

// By world::ToolTipType, 0 TTHeavyTank to 37 TTRocketPack.
constexpr std::array<VehicleToolTip, 38> c_vehicleToolTips = {{
    {7, "TOOLTIP_HEAVY_TANK"},     {8, "TOOLTIP_LIGHT_TANK"},      {9, "TOOLTIP_ARTILLERY"},
    {10, "TOOLTIP_APC"},           {11, "TOOLTIP_SCOUTCAR"},       {12, "TOOLTIP_FIGHTER"},
    {13, "TOOLTIP_DIVE_BOMBER"},   {14, "TOOLTIP_BOMBER"},         {15, "TOOLTIP_AAGUN"},
    {16, "TOOLTIP_STATMAG"},       {17, "TOOLTIP_DESTROYER"},      {18, "TOOLTIP_BATTLESHIP"},
    {19, "TOOLTIP_CARRIER"},       {20, "TOOLTIP_SUBMARINE"},      {21, "TOOLTIP_LCVP"},
    {56, "TOOLTIP_DEFGUN"},        {31, "TOOLTIP_BF110"},          {32, "TOOLTIP_MOSQUITO"},
    {33, "TOOLTIP_ANTI_TANK_GUN"}, {34, "TOOLTIP_ARMORED_CAR"},    {35, "TOOLTIP_STURMGESCHUTZ"},
    {36, "TOOLTIP_M3GMC"},         {39, "TOOLTIP_AW52"},           {40, "TOOLTIP_HO229"},
    {41, "TOOLTIP_T95"},           {42, "TOOLTIP_STURMTIGER"},     {43, "TOOLTIP_FLAKPANZER"},
    {44, "TOOLTIP_T34CALLIOPE"},   {54, "TOOLTIP_GOBLIN"},         {45, "TOOLTIP_COMMANDORAFT"},
    {46, "TOOLTIP_C47"},           {47, "TOOLTIP_LVT4"},           {48, "TOOLTIP_HD42"},
    {49, "TOOLTIP_R75"},           {50, "TOOLTIP_SCHWIMMWAGEN"},   {51, "TOOLTIP_NATTER"},
    {52, "TOOLTIP_WASSERFALL"},    {53, "TOOLTIP_ROCKETPACK"},
}};

using menus::numbered;

}  // namespace

ToolTipPage* toolTipPage() { return s_toolTipPage; }

ToolTipPage::ToolTipPage(const ToolTipPageLinks& links) : m_links(links) { s_toolTipPage = this; }

ToolTipPage::~ToolTipPage() {
  if (s_toolTipPage == this) s_toolTipPage = nullptr;
}

bool ToolTipPage::registerData() {
  if (!m_system) return true;
  glyx::System& system = *m_system;
  registerBoolData(system, &m_showToolTip, "ShowToolTip", c_path);
  registerBoolData(system, &m_showRadioToolTip, "ShowRadioToolTip", c_radioPath);
  registerIntData(system, &m_toolTipIndex, "ToolTipIndex", c_path);
  registerFloatData(system, &m_toolTipTime, "ToolTipTime", c_path);
  registerFloatData(system, &m_maxToolTipTime, "MaxToolTipTime", c_path);
  registerBoolData(system, &m_smallToolTip, "SmallToolTip", c_path);
  m_bodyData = registerWstringData(system, m_bodyText, "ToolTipKeyString", c_path);
  m_headingData = registerWstringData(system, m_headingText, "ToolTipHeading", c_path);
  m_footerData = registerWstringData(system, m_footerText, "ToolTipFooter", c_path);
  // Numbered from 0, a key's name and its text in turn.
  for (int32_t i = 0; i < c_keyLines; ++i) {
    const auto at = static_cast<size_t>(i);
    m_keyNameData[at] = registerWstringData(system, m_keyName[at], numbered("ToolTipKey%d", i), c_keyPath);
    m_keyTextData[at] = registerWstringData(system, m_keyText[at], numbered("ToolTipKeyText%d", i), c_keyPath);
  }
  registerBoolData(system, &m_showToolTipText, "ShowToolTipText", c_textPath);
  registerBoolData(system, &m_fadeToolTipText, "FadeToolTipText", c_textPath);
  m_stateData = registerWstringData(system, m_stateText, "ToolTipState", c_textPath);
  m_stateChangeData = registerWstringData(system, m_stateChangeText, "ToolTipStateChange", c_textPath);
  return true;
}

void ToolTipPage::putText(glyx::WstringData* data, std::u16string& copy, const std::u16string& text) {
  copy = text;
  if (m_system) setDataWstring(*m_system, data, text);
}

// The front-end pages are made after the in-game ones, so they are looked up when asked.
bool ToolTipPage::toolTipsOn() const {
  if (m_links.toolTipsOn) return m_toolTipsOn && m_links.toolTipsOn();
  menus::FrontEndManager* frontEnd = menus::frontEndManager();
  auto* options = frontEnd ? dynamic_cast<menus::GeneralOptionsPage*>(frontEnd->getGeneralOptionsPage()) : nullptr;
  return m_toolTipsOn && (!options || options->toolTip);
}

std::u16string ToolTipPage::inputKeyName(int32_t input) const {
  if (m_links.inputKeyName) return m_links.inputKeyName(input);
  menus::FrontEndManager* frontEnd = menus::frontEndManager();
  auto* controls = frontEnd ? dynamic_cast<menus::ControlsOptionsPage*>(frontEnd->getControlsPage()) : nullptr;
  return controls ? controls->getInputKeyName(input) : std::u16string();
}

ToolTipInfo* ToolTipPage::findKnown(int32_t index) {
  for (auto& info : m_known)
    if (info->index == index) return info.get();
  return nullptr;
}

void ToolTipPage::showToolTip(const ToolTipInfo& given) {
  // A known index keeps what it was first given.
  ToolTipInfo* info = findKnown(given.index);
  if (!info) {
    m_known.push_back(std::make_unique<ToolTipInfo>(given));
    info = m_known.back().get();
    info->unshown = true;
  }
  if (info->once && !info->unshown) return;
  if (!toolTipsOn()) return;
  if (m_showToolTip) {
    if (info->index == m_toolTipIndex || !m_current || info->priority < m_current->priority) return;
  }

  if (m_links.countShown) m_links.countShown();
  m_current = info;
  info->unshown = false;
  m_toolTipIndex = info->index;
  m_showToolTip = true;
  m_toolTipTime = 0.0f;
  m_maxToolTipTime = info->time;
  const menus::OptionsTexts& texts = m_links.texts;
  putText(m_bodyData, m_bodyText, texts.wideText(info->textKey));
  putText(m_headingData, m_headingText, texts.wideText(info->textKey + "_HEADING"));
  m_smallToolTip = info->small;
  const std::u16string key = toolTipKeyName();
  putText(m_footerData, m_footerText, key + u": " + texts.wideText("TOOLTIP_CLOSE"));

  for (size_t i = 0; i < static_cast<size_t>(c_keyLines); ++i) {
    putText(m_keyNameData[i], m_keyName[i], std::u16string());
    putText(m_keyTextData[i], m_keyText[i], std::u16string());
  }
  // Callers keep within the ten lines; more are not drawn.
  const int32_t lines = std::min(info->keyCount, c_keyLines);
  for (int32_t i = 0; i < lines; ++i) {
    const auto at = static_cast<size_t>(i);
    putText(m_keyNameData[at], m_keyName[at], getKeyName(info->index, i) + u": ");
    putText(m_keyTextData[at], m_keyText[at], texts.wideText(info->textKey + numbered("_%d", i + 1)));
  }
  setStateText(texts.wideText("TOOLTIP_ON"), key + u": " + texts.wideText("TOOLTIP_CLOSE"));
}

void ToolTipPage::hideToolTip(int32_t index) {
  if (!toolTipsOn() || !m_showToolTip || index != m_toolTipIndex) return;
  m_showToolTip = false;
  m_toolTipTime = 0.0f;
  const menus::OptionsTexts& texts = m_links.texts;
  setStateText(texts.wideText("TOOLTIP_ON"), toolTipKeyName() + u": " + texts.wideText("TOOLTIP_TURN_OFF"));
}

void ToolTipPage::hideToolTip() {
  m_showToolTip = false;
  m_toolTipTime = 0.0f;
}

void ToolTipPage::registerToolTip(const ToolTipInfo& info) {
  if (findKnown(info.index)) return;
  m_known.push_back(std::make_unique<ToolTipInfo>(info));
  m_known.back()->unshown = true;
  m_pending.push_back(m_known.back().get());
}

void ToolTipPage::setKeyName(int32_t index, int32_t keyNumber, int32_t input) {
  storeKeyName(index, keyNumber, inputKeyName(input));
}

void ToolTipPage::storeKeyName(int32_t index, int32_t keyNumber, const std::u16string& name) {
  for (KeyNameEntry& entry : m_keyNames) {
    if (entry.index == index && entry.keyNumber == keyNumber) {
      entry.name = name;
      return;
    }
  }
  m_keyNames.push_back({index, keyNumber, name});
}

std::u16string ToolTipPage::getKeyName(int32_t index, int32_t keyNumber) const {
  for (const KeyNameEntry& entry : m_keyNames)
    if (entry.index == index && entry.keyNumber == keyNumber) return entry.name;
  return {};
}

void ToolTipPage::setStateText(const std::u16string& text, const std::u16string& changeText) {
  m_showToolTipText = true;
  putText(m_stateData, m_stateText, text);
  putText(m_stateChangeData, m_stateChangeText, changeText);
}

int32_t ToolTipPage::toolTipIndexForType(int32_t type) {
  if (type < 0 || type >= static_cast<int32_t>(c_vehicleToolTips.size())) return -1;
  return c_vehicleToolTips[static_cast<size_t>(type)].index;
}

void ToolTipPage::toolTipTextForType(int32_t type, std::string& text) {
  if (type < 0 || type >= static_cast<int32_t>(c_vehicleToolTips.size())) return;
  text = c_vehicleToolTips[static_cast<size_t>(type)].textKey;
}

}  // namespace orka::ks
