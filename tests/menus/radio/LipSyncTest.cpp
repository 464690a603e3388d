// The mouth-shape letters of the local voice messages per voice language.
#include <gtest/gtest.h>

#include <string>

#include "menus/LipSync.h"

namespace orka::ks {
namespace {

TEST(LipSync, TheLanguageChoosesItsTableExactlyAndAnyOtherSpeaksUsEnglish) {
  struct Case {
    const char* language;
    int32_t id;
    const char* letters;
  };
  for (const Case& c : {Case{"German", 40, "Eim_;i_om_iioie_"}, Case{"german", 40, "MIMI"}, Case{"", 40, "MIMI"},
                        Case{"French", 29, "i_eoimie"}, Case{"UsEnglish", 39, "IE-OEIOOOOO;-"},
                        Case{"English", 52, "IEOEO;-IMOE"}, Case{"Russian", 42, "EIMEIOEO"},
                        Case{"Japanese", 30, "oeOOIEIEM-"}, Case{"Japanese", 54, "EMI-"}, Case{"English", 32, "o"},
                        Case{"Russian", 31, "ei"}, Case{"German", 36, "EI__ieiooe;_"},
                        Case{"UsEnglish", 49, "EMO-EMO;EMO"}, Case{"English", 51, "im_eoieoe"},
                        Case{"German", 45, "Omi_eimin"}})
    EXPECT_EQ(lipSyncText(c.language, c.id), c.letters) << c.language << " " << c.id;

  for (const char* language : {"UsEnglish", "English", "Russian", "German", "Japanese"}) {
    for (int32_t id : {33, 34, 35, 50, 28, 55, 0, -1, 1000})
      EXPECT_EQ(lipSyncText(language, id), "") << language << " " << id;
    for (int32_t id = 29; id <= 54; ++id) {
      const bool none = (id >= 33 && id <= 35) || id == 50;
      EXPECT_EQ(lipSyncText(language, id).empty(), none) << language << " " << id;
    }
  }
  EXPECT_EQ(lipSyncUsEnglish(41), "IOMOE");
  EXPECT_EQ(lipSyncEnglish(41), "IMOE");
  EXPECT_EQ(lipSyncRussian(41), "OEIEI");
  EXPECT_EQ(lipSyncGerman(41), "IEMIO");
  EXPECT_EQ(lipSyncJapanese(41), "IEO");
}

}  // namespace
}  // namespace orka::ks
