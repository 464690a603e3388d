#pragma once
// The console's text form of template arguments and results.
#include <string>

namespace orka::tes2::world {

class IObjectTemplate;

// The template named by the first word (any case), or null; a miss is logged
// while a script in a folder runs.
IObjectTemplate* readObjectTemplate(const std::string& text);
// The name, or "NoObjectTemplate".
std::string writeObjectTemplate(IObjectTemplate* objectTemplate);

}  // namespace orka::tes2::world
