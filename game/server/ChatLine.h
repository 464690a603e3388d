#pragma once
// The line a received chat message shows: the listen server's own menu shows
// it too, so it is declared below the server (client/ClientChat.cpp makes it).
#include <cstdint>
#include <string>

namespace orka::ks {

// Localised texts the chat lines use; the HUD's string table answers.
using LocaliseFn = std::string (*)(const std::string& key);

struct ChatSender {
  std::string name;
  int32_t team = 0;
};

// The line shown for a received chat message; sender null when unknown.
std::string composeChatLine(const ChatSender* sender, const std::string& text, bool toAll, bool plain,
                            LocaliseFn localise);

}  // namespace orka::ks
