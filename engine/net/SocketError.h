#pragma once
// The socket layer reports errors as text on the debugger output, not as codes.

namespace orka::tes2::net {

// The text of an error number; "Unknown" for one without a text.
const char* socketErrorText(int error);
// Writes the text of the thread's last socket error and a line feed to the
// debugger output; a call that would block and a reset by the peer are silent.
// At most one line a second for each error in the whole process: a flood of
// bad datagrams must not become a flood of lines. A line says how many it
// stood in for.
void reportSocketError();

// Seconds of a clock that never steps back.
using SocketErrorClock = double (*)();
// The clock of the once-a-second limit (null: the steady clock); answers the previous one.
SocketErrorClock setSocketErrorClock(SocketErrorClock clock);

}  // namespace orka::tes2::net
