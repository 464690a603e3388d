#pragma once
// The restarter: replaces the ending game process with a new one while a
// black window covers the screen, and puts the desktop's display mode back
// when the new process never opens its window. Main thread only.
#include <string>
#include <vector>

namespace orka::umbrit {

struct Arguments {
  int oldProcess = 0;
  // Handed to the new program as its one argument.
  std::string programArguments;
};

// The arguments after the program's name: the id and the argument text as
// separate entries, the two in one text split at its first blank, or the id
// followed by the text's words (joined with blanks). False, with the reason in
// error, when there is no positive decimal id.
bool parseArguments(const std::vector<std::string>& args, Arguments& out, std::string& error);

struct Timing {
  int startWaitMs = 3000;
  int lookIntervalMs = 1000;
  int looks = 60;
  int endWaitMs = 2000;
  int signalIntervalMs = 1000;
};

class BlackWindow;

class Restarter {
 public:
  // programFolder ends in '/': the game program is "Kestal" there.
  Restarter(Arguments arguments, std::string programFolder, Timing timing = {});
  ~Restarter();
  Restarter(const Restarter&) = delete;
  Restarter& operator=(const Restarter&) = delete;

  // The whole run; the exit status.
  int run();

 private:
  void endOldProcess();
  // True when the new process signalled its window open.
  bool waitForWindow(int child);
  void putDisplayModeBack();
  // Run in the game's place: waits for the new game to end (passing a
  // termination on to it); its exit status.
  int waitForGame(int child);
  // Waits, keeping the black window painted.
  void pause(int milliseconds);

  Arguments m_arguments;
  std::string m_program;
  Timing m_timing;
  BlackWindow* m_window = nullptr;
};

}  // namespace orka::umbrit
