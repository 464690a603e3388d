#pragma once
// SIGUSR1 asks a running game program for its hook list: the next frame
// writes it to standard output, a line "Hook <name> installed|unset" each,
// between "Hooks begin" and "Hooks end", then the state the hooks reach, a
// line "State <name> <values>" each, between "State begin" and "State end".
// The console's Debug.listHooks gives the same list to an operator.
namespace orka::ks {

void installHookReportSignal();
// Writes the list when a request came since the last call.
void writeRequestedHookReport();

}  // namespace orka::ks
