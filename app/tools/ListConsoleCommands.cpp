// Writes the console commands the game program registers, as Markdown, to the
// file named on the command line (the build writes docs/console-commands.md).
// It starts the program's modules as a dedicated server's start-up does, with
// no display, and reads the console dictionary they filled; run it in a folder
// of its own, where the modules may leave files.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/Setup.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/rend/AppServices.h"

namespace {

using namespace orka;

std::string lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

const char* kindName(tes2::ConsoleCommandKind kind) {
  switch (kind) {
    case tes2::CKMethod: return "method";
    case tes2::CKProperty: return "property";
    case tes2::CKReadOnlyProperty: return "read-only property";
    case tes2::CKSetOnlyProperty: return "set-only property";
  }
  return "?";
}

// Who may run it: "end user" from any console, "full" from full-access
// consoles and scripts, "operator" also from a logged-in remote console,
// "archive" only from scripts read out of an archive.
std::string accessName(tes2::ConsoleAccess access) {
  std::string out;
  for (auto [bit, name] : {std::pair<tes2::ConsoleAccess, const char*>{tes2::c_endUserAccess, "end user"},
                           {tes2::c_fullAccess, "full"},
                           {tes2::c_operatorAccess, "operator"},
                           {tes2::c_archiveOnlyAccess, "archive"}})
    if (access & bit) out += out.empty() ? name : std::string(", ") + name;
  return out.empty() ? "none" : out;
}

// The arguments as the console's completion shows them: optional ones in brackets.
std::string arguments(tes2::ConsoleCommand& command) {
  const int min = command.getMinArguments();
  const int max = command.getMaxArguments();
  std::string out;
  for (int i = 0; i < max; ++i) {
    if (i > 0) out += ' ';
    if (i == min) out += '[';
    out += command.getArgumentType(i);
  }
  if (max > min) out += ']';
  return out;
}

struct Row {
  std::string object, name, kind, signature, access;
  bool operator<(const Row& o) const {
    return std::tie(lowerObject, lowerName, signature, access) <
           std::tie(o.lowerObject, o.lowerName, o.signature, o.access);
  }
  bool operator==(const Row& o) const {
    return lowerObject == o.lowerObject && lowerName == o.lowerName && signature == o.signature &&
           access == o.access;
  }
  std::string lowerObject, lowerName;
};

std::string markdown(std::vector<Row> rows) {
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  std::ostringstream out;
  out << "# Console commands\n\n"
         "Written at build time by `kestal_console_commands` (app/tools/ListConsoleCommands.cpp) from the\n"
         "commands the game program registers, into the build folder's app/console-commands/, and copied\n"
         "here by hand when it changes (a test compares the two); do not edit. How the console reads them:\n"
         "docs/console.md.\n"
         "Object names are matched without regard to case; `get`/`set` before a property's name reads or sets it.\n\n"
      << rows.size() << " commands.\n";
  std::string object;
  for (const Row& row : rows) {
    if (row.lowerObject != object) {
      object = row.lowerObject;
      out << "\n## " << row.object << "\n\n| command | kind | arguments -> result | access |\n|---|---|---|---|\n";
    }
    out << "| `" << row.object << '.' << row.name << "` | " << row.kind << " | " << row.signature << " | "
        << row.access << " |\n";
  }
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kestal_console_commands OUTPUT.md\n");
    return 2;
  }
  tes2::gNoDisplay = true;
  std::vector<Row> rows;
  {
    ks::Setup setup;
    setup.dedicated = true;
    if (!setup.registerModules()) {
      std::fprintf(stderr, "kestal_console_commands: the modules did not start\n");
      return 1;
    }
    for (tes2::ConsoleCommand* command : tes2::consoleDictionary().getCommandList()) {
      Row row;
      row.object = command->getObjectName();
      row.name = command->getName();
      row.kind = kindName(command->getKind());
      row.signature = arguments(*command);
      row.signature += row.signature.empty() ? "-> " : " -> ";
      row.signature += command->getReturnType();
      row.access = accessName(command->getAccess());
      row.lowerObject = lower(row.object);
      row.lowerName = lower(row.name);
      rows.push_back(row);
    }
    setup.shutdown(1);
  }
  const std::string text = markdown(rows);
  // Written only when it changed, so an unchanged list leaves the file alone.
  std::ifstream old(argv[1], std::ios::binary);
  std::ostringstream held;
  held << old.rdbuf();
  if (old && held.str() == text) return 0;
  std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  if (!file) {
    std::fprintf(stderr, "kestal_console_commands: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
