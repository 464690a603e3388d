#pragma once
// Process-wide switch of relative compression: the network code's delta
// coding reads it when it writes and reads replicated values. True at
// start-up; only the console property BitStream.relativeCompressionEnabled sets it.

namespace orka::tes2::io {

extern bool relativeCompressionEnabled;

}  // namespace orka::tes2::io
