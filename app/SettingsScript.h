#pragma once
// Settings files are console scripts: run through the main console to read
// them, and written whole as generated lines.
#include <string>
#include <vector>

namespace orka::ks {

// Runs the script with eight empty arguments; a missing file is the console's to report.
void runSettingsScript(const std::string& path);

// Creates or empties the file and writes text; false when it cannot be opened.
// ownerOnly keeps files that hold passwords to their owner.
bool writeSettingsFile(const std::string& path, const std::string& text, bool ownerOnly = false);

// The settings text to write back: the old text's lines stay where and as
// they were (comments, blank lines, commands the program does not write),
// except the lines of the commands the program owns, which the generated
// lines replace: at the first such line of each command, the rest go; owned
// commands the old text lacked come at the end. Commands compare without case.
std::string mergeSettingsText(const std::string& old, const std::string& generated,
                              const std::vector<std::string>& owned);

// Writes the generated lines into the file with mergeSettingsText, keeping
// what the file at `path` (or else at `previous`) holds besides; leaves a file
// that would not change untouched. False when it cannot be written.
bool updateSettingsFile(const std::string& path, const std::string& previous, const std::string& generated,
                        const std::vector<std::string>& owned, bool ownerOnly = false);

// A text in double quotes that a script reads back as this one value: '"'
// and control characters become '_'.
std::string quotedScriptText(const std::string& text);

}  // namespace orka::ks
