#pragma once
// The sound code logs without a source location (empty file, line 0, no expression).
#include "engine/core/Debug.h"

#define ORKA_SOUND_LOG(level) ORKA_LOG_AT((level), "", 0, "")
