#pragma once
// What the menubuild program does, callable from tests.
#include <string>
#include <vector>

namespace orka::glyx::menubuild {

// Reads every text file, then writes each named object's menu file under
// folder. On any error nothing is written and error holds "file:line: message".
bool compileTexts(const std::vector<std::string>& textFiles, const std::string& folder, std::string& error);

// The text form of the menu file at registry path `name` in folder, and of
// the named objects it refers to.
bool dumpMenuFile(const std::string& folder, const std::string& name, std::string& text, std::string& error);

// The command line: menubuild FOLDER TEXT... | menubuild --dump FOLDER NAME.
int run(int argc, char** argv);

}  // namespace orka::glyx::menubuild
