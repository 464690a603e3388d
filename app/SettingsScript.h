#pragma once
// Settings files are console scripts: run through the main console to read
// them, and written whole as generated lines.
#include <string>

namespace orka::ks {

// Runs the script with eight empty arguments; a missing file is the console's to report.
void runSettingsScript(const std::string& path);

// Creates or empties the file and writes text; false when it cannot be opened.
// ownerOnly keeps files that hold passwords to their owner.
bool writeSettingsFile(const std::string& path, const std::string& text, bool ownerOnly = false);

// A text in double quotes that a script reads back as this one value: '"'
// and control characters become '_'.
std::string quotedScriptText(const std::string& text);

}  // namespace orka::ks
