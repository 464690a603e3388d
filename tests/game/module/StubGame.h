#pragma once
// The module tests' game root: one with nothing behind it.
#include "tests/common/StubGame.h"

namespace orka::ks::test {

using StubGame = tes2::test::StubGame;

}  // namespace orka::ks::test
