#pragma once
// Programs started and watched by their process id: the restarter needs the
// id of the program it starts (to notice its end) and of the one it replaces.
#include <string>
#include <vector>

namespace orka::platform {

struct SpawnOptions {
  // A session of its own (setsid): no terminal or session end of ours reaches it.
  bool newSession = false;
  // argv[0] without a '/' is looked up on PATH; otherwise it is taken as the path.
  bool searchPath = false;
  // A process group of its own: a Ctrl-C meant for this process does not reach it.
  bool newProcessGroup = false;
  // "NAME=value" entries added to this process's environment; an entry
  // replaces a variable of the same name.
  std::vector<std::string> extraEnvironment{};
  // Default signal handling and no blocked signal in the child, whatever this
  // process ignores or blocks.
  bool defaultSignals = false;
};

// Starts argv[0] with the arguments as they are (no shell reads them), this
// process's environment (with the extra entries) and only standard input,
// output and error. The
// child's id, or -1 when nothing started.
int spawnProgram(const std::vector<std::string>& argv, const SpawnOptions& options = {});

// Runs argv[0] in place of this process (same id, terminal and parent; the
// environment with the extra entries): descriptors above standard error are
// closed, signals get their default handling and none stays blocked. Returns
// only when the program could not be started (false; its descriptors then
// close at the next start).
bool replaceProgram(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment = {});
enum class ChildState { Running, Ended, Unknown };
// A child of this process: Running, or Ended (then reaped, with its exit
// status in exitStatus when given; a signal's end reads as 128 + the signal).
// Unknown for an id that is not a child of ours.
ChildState pollChild(int pid, int* exitStatus = nullptr);

// The program file that the process runs ("/proc/<pid>/exe"); "" when it
// cannot be read (no such process, a zombie, another user's process).
std::string processProgramFile(int pid);
// SIGKILL; false when the process cannot be signalled.
bool killProcess(int pid);

}  // namespace orka::platform
