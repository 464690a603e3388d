// The game's enumerations as words on text streams: names both ways, the
// presets of unknown words, and the one error message of the play mode.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "engine/core/Debug.h"
#include "game/templates/GameEnumerations.h"
#include "tests/engine/input/LogCapture.h"

namespace orka::ks {
namespace {

constexpr const char* c_undefined = "The game type is not defined and is not defult(=GPM_CQ).";

template <class E>
std::function<std::string(std::string&)> reads(const std::string& text) {
  return [text](std::string& rest) {
    std::istringstream in(text);
    E value = static_cast<E>(-1);
    in >> value;
    std::getline(in, rest, '\0');
    return std::to_string(static_cast<int32_t>(value));
  };
}

template <class E>
std::function<std::string(std::string&)> writes(int32_t value) {
  return [value](std::string&) {
    std::ostringstream out;
    out << static_cast<E>(value);
    return out.str();
  };
}

TEST(GameEnumerationText, StreamCases) {
  using tes2::net::ConnectionType;
  const struct {
    const char* name;
    std::function<std::string(std::string&)> run;
    const char* answer;
    bool logsError;
    const char* rest;
  } cases[] = {
      {"GPM_CTF reads", reads<GamePlayMode>("GPM_CTF"), "1", false, ""},
      {"1 writes", writes<GamePlayMode>(1), "GPM_CTF", false, ""},
      {"5 writes", writes<GamePlayMode>(5), "GPM_OBJECTIVEMODE", false, ""},
      {"gpm_ctf reads", reads<GamePlayMode>("gpm_ctf"), "2", true, ""},
      {"no word reads", reads<GamePlayMode>("   "), "2", true, ""},
      {"0 writes", writes<GamePlayMode>(0), "", true, ""},
      {"6 writes", writes<GamePlayMode>(6), "", true, ""},
      {"GPM_TDM with more", reads<GamePlayMode>("GPM_TDM rest"), "3", false, " rest"},
      {"CTLanT1 reads", reads<ConnectionType>("CTLanT1"), "5", false, ""},
      {"CTConnecting reads", reads<ConnectionType>("  CTConnecting"), "0", false, ""},
      {"x reads", reads<ConnectionType>("x"), "6", false, ""},
      {"CTNumTypes reads", reads<ConnectionType>("CTNumTypes"), "6", false, ""},
      {"3 writes", writes<ConnectionType>(3), "CTCable128Kbps", false, ""},
      {"6 writes", writes<ConnectionType>(6), "CTNumTypes", false, ""},
      {"7 writes", writes<ConnectionType>(7), "CTNumTypes", false, ""},
      {"-1 writes", writes<ConnectionType>(-1), "CTNumTypes", false, ""},
      {"Medic reads", reads<KitType>("Medic"), "3", false, ""},
      {"KTMedic reads", reads<KitType>("KTMedic"), "3", false, ""},
      {"3 reads", reads<KitType>("3"), "3", false, ""},
      {"RocketPack reads", reads<KitType>("RocketPack"), "5", false, ""},
      {"medic reads", reads<KitType>("medic"), "6", false, ""},
      {"Rocket reads", reads<KitType>("Rocket"), "6", false, ""},
      {"GMClient reads", reads<KsGameMode>("GMClient"), "1", false, ""},
      {"GMClientServer reads", reads<KsGameMode>("GMClientServer"), "3", false, ""},
      {"gmclient reads", reads<KsGameMode>("gmclient"), "4", false, ""},
      {"0 writes mode", writes<KsGameMode>(0), "GMSingle", false, ""},
      {"4 writes mode", writes<KsGameMode>(4), "GMInvalid", false, ""},
      {"9 writes mode", writes<KsGameMode>(9), "GMInvalid", false, ""},
  };
  for (const auto& c : cases) {
    tes2::test::LogCapture log;
    std::string rest;
    EXPECT_EQ(c.run(rest), c.answer) << c.name;
    EXPECT_EQ(rest, c.rest) << c.name;
    if (c.logsError) {
      ASSERT_EQ(log.messages().size(), 1u) << c.name;
      EXPECT_EQ(log.messages()[0].level, tes2::DTError) << c.name;
      EXPECT_EQ(log.messages()[0].message, c_undefined) << c.name;
    } else {
      EXPECT_TRUE(log.messages().empty()) << c.name;
    }
  }
}

}  // namespace
}  // namespace orka::ks
