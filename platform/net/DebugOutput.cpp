#include "platform/net/DebugOutput.h"

#include <atomic>
#include <cstdio>

namespace orka::platform {

namespace {

void writeToStderr(const char* text) { std::fputs(text, stderr); }

std::atomic<DebugOutputSink> g_sink{&writeToStderr};

}  // namespace

void outputDebugString(const char* text) {
  if (text) g_sink.load()(text);
}

DebugOutputSink setDebugOutputSink(DebugOutputSink sink) {
  return g_sink.exchange(sink ? sink : &writeToStderr);
}

}  // namespace orka::platform
