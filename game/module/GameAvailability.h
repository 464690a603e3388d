#pragma once
// The availability tests of the game layer's commands: a command whose test
// fails is not found, so its statement answers like an unknown one. Each fits
// a command's IsActive.
namespace orka::ks {

bool alwaysAvailable();
// The application object is set.
bool setupExists();
// The application object and its menu are set.
bool menuExists();
// ... and the menu's message list "ChatMessages".
bool menuMessageListExists();
// The menu's in-game HUD node (it holds the buddy list).
bool hudExists();
// The in-game pages' debriefing page.
bool debriefingPageExists();
// The game root is set and answers 120000, 120001, 120002 or 120003.
bool gameExists();
bool serverGameExists();
bool clientGameExists();
bool networkGameExists();
bool networkDescriptorManagerExists();

}  // namespace orka::ks
