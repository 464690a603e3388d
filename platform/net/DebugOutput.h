#pragma once
// The debugger output: texts that a developer reads while the program runs.
// It goes to stderr unless a sink (a test's, say) takes it; any thread may write.
namespace orka::platform {

using DebugOutputSink = void (*)(const char* text);

void outputDebugString(const char* text);
// Sets the sink and answers the previous one; null restores stderr.
DebugOutputSink setDebugOutputSink(DebugOutputSink sink);

}  // namespace orka::platform
