#include "game/client/ClientChat.h"

#include <cmath>
#include <cstring>

namespace orka::ks {

namespace {

constexpr float c_markerRangeSquared = 360000.0f;  // 600 m
constexpr float c_tinyLength = 1.192093e-7f;

std::string localised(LocaliseFn localise, const char* key) { return localise ? localise(key) : std::string(key); }

std::string voteLine(const char* head, int32_t target, const std::string* mapName, int32_t cast, int32_t needed) {
  std::string line = head;
  if (mapName) {
    line += "Vote Cast On Map " + std::to_string(target) + ", " + *mapName;
  } else {
    line += "Vote Cast On Player " + std::to_string(target);
  }
  line += ". (" + std::to_string(cast) + " cast of " + std::to_string(needed) + " needed)";
  return line;
}

}  // namespace

std::string composeChatLine(const ChatSender* sender, const std::string& text, bool toAll, bool plain,
                            LocaliseFn localise) {
  if (!sender || plain) return text;
  std::string line = sender->name;
  if (toAll) {
    line += ": ";
  } else if (sender->team == 1) {
    line += " [" + localised(localise, "TEAM_CHAT_AXIS") + "]: ";
  } else if (sender->team == 2) {
    line += " [" + localised(localise, "TEAM_CHAT_ALLIES") + "]: ";
  } else {
    // A team line from a player of neither side would run into the name.
    line += ": ";
  }
  return line + text;
}

std::string composeEchoLine(const std::string& name, int32_t team, const std::string& text, bool toAll) {
  if (!toAll && team == 1) return name + " [axis]: " + text;
  if (!toAll && team == 2) return name + " [allied]: " + text;
  // A team line of a player without a side echoes like an open one.
  return name + ": " + text;
}

std::string applyVoteNotice(const VoteNotice& vote, const VoteTables& tables,
                            const std::vector<std::string>& mapList) {
  uint8_t* table = nullptr;
  const char* newPoll = "";
  switch (vote.kind) {
    case 0:
      table = tables.maps;
      newPoll = "New Map-vote Issued. ";
      break;
    case 1:
      table = tables.kickPlayer;
      newPoll = "New Kick Player-vote Issued. ";
      break;
    case 2:
      table = tables.kickTeamPlayer;
      newPoll = "New Kick Team-player-vote Issued. ";
      break;
    default:
      return {};
  }
  const bool isNew = (vote.castByte & 0x80) != 0;
  const int32_t cast = vote.castByte & 0x7f;
  if (table) {
    if (isNew) std::memset(table, 0, 256);
    table[vote.target] = uint8_t(cast);
  }
  if (cast == 0) return {};
  const char* head = isNew ? newPoll : "";
  if (vote.kind == 0) {
    const std::string mapName = vote.target < mapList.size() ? mapList[vote.target] : std::string();
    return voteLine(head, vote.target, &mapName, cast, vote.needed);
  }
  return voteLine(head, vote.target, nullptr, cast, vote.needed);
}

bool markerInView(const tes2::Vec3& viewPosition, const tes2::Vec3& viewDirection, const tes2::Vec3& objectPosition,
                  float minCos) {
  tes2::Vec3 towards = objectPosition - viewPosition;
  const float squared = towards.lengthSquared();
  if (squared > c_markerRangeSquared) return false;
  float length = std::sqrt(squared);
  if (length < c_tinyLength) length = 0.001f;
  towards = towards * (1.0f / length);
  return tes2::dot(towards, viewDirection) >= minCos;
}

}  // namespace orka::ks
