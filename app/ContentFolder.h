#pragma once
// Where the program finds what the build made of a mod (its archives, its
// lexicon, the levels' pathfinding maps): a folder searched after the working
// folder, as a merge directory of the file manager, so that a mod's folder in
// the checkout holds only what people write. KESTAL_CONTENT_FOLDER names it
// (set and empty: none, the working folder's mod must be whole); by default
// it is the program's own folder, where the build puts "mods/<mod>/".
#include <string>

namespace orka::tes2::io {
class IFileManager;
}

namespace orka::ks {

std::string contentFolder();
// Makes the content folder the file manager's one merge directory.
void useContentFolder(tes2::io::IFileManager& files);
// For readers that open a file themselves: the path when it exists, else its
// copy under the content folder when that exists, else the path.
std::string findModFile(const std::string& path);

}  // namespace orka::ks
