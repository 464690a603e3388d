#pragma once
// The game's folder and where its writes go when that folder is read-only (an
// installed tree): the working folder holds the game when it has the mod,
// else the program's own folder does; the pid file and the log then go to the
// same place under the documents folder that the settings files use.
#include <string>

namespace orka::ks {

// Makes the program's own folder the working folder when the working folder
// has no folder for the mod ("mods/<mod>/") and the program's own folder has
// the mod's "init.con"; answers the folder changed to, empty when it stays.
std::string enterGameFolder(const std::string& modPath);
// The path of a file of the game's folder tree to write (the pid file, the
// log): the path itself when the working folder can be written, else its copy
// under the documents folder ("<documents>/Fraymark/<path>", folders made);
// the path itself when there is no documents folder.
std::string writableGamePath(const std::string& path);

}  // namespace orka::ks
