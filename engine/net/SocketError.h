#pragma once
// The socket layer reports errors as text on the debugger output, not as codes.

namespace orka::tes2::net {

// The text of an error number; "Unknown" for one without a text.
const char* socketErrorText(int error);
// Writes the text of the thread's last socket error and a line feed to the
// debugger output; a call that would block and a reset by the peer are silent.
void reportSocketError();

}  // namespace orka::tes2::net
