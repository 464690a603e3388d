#pragma once
// The geometry code's log messages: level Error, no source location.
#include "engine/core/Debug.h"

#define ORKA_GEOM_ERROR ORKA_LOG_AT(::orka::tes2::DTError, __FILE__, __LINE__, "")
