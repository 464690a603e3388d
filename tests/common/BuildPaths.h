#pragma once
// Paths of this checkout and its build folder that the tests and benchmarks
// read: the source tree, the built programs and plug-ins, generated content.
// They come from a table that the build writes into one source of its own
// (orka_test_paths in cmake/Orka.cmake), not from compile definitions: a
// definition is hashed by the compiler cache as it stands, so a path in one
// made every clone compile the files that use it again.
#include <string>
#include <string_view>

namespace orka::test {

// The path the build gave under `name`; a name the build did not give ends
// the process with a message, as a test could only fail later and less clearly.
const std::string& buildPath(std::string_view name);
// Whether the build gave a path under `name`.
bool hasBuildPath(std::string_view name);

}  // namespace orka::test

// The names the tests use, each a std::string: join literals to one with `+`,
// and pass `.c_str()` where a C string is wanted.
#define EFFECTS_MODS_DIR ::orka::test::buildPath("EFFECTS_MODS_DIR")
#define EFFECTS_SOURCE_DIR ::orka::test::buildPath("EFFECTS_SOURCE_DIR")
#define KESTAL_HUD_PICTURE_LIST ::orka::test::buildPath("KESTAL_HUD_PICTURE_LIST")
#define KESTAL_MAKE_CONTENT ::orka::test::buildPath("KESTAL_MAKE_CONTENT")
#define KESTAL_MAKE_FONTS ::orka::test::buildPath("KESTAL_MAKE_FONTS")
#define KESTAL_MAKE_LEVEL ::orka::test::buildPath("KESTAL_MAKE_LEVEL")
#define KESTAL_MOD_DIR ::orka::test::buildPath("KESTAL_MOD_DIR")
#define KESTAL_TEST_SERVER ::orka::test::buildPath("KESTAL_TEST_SERVER")
#define MESH_GOLDEN_DIR ::orka::test::buildPath("MESH_GOLDEN_DIR")
#define MESH_MODS_DIR ::orka::test::buildPath("MESH_MODS_DIR")
#define ORKA_BUILD_DIR ::orka::test::buildPath("ORKA_BUILD_DIR")
#define ORKA_CONTROLS_SCREEN ::orka::test::buildPath("ORKA_CONTROLS_SCREEN")
#define ORKA_KESTAL_PATH ::orka::test::buildPath("ORKA_KESTAL_PATH")
#define ORKA_OPTION_SCREENS ::orka::test::buildPath("ORKA_OPTION_SCREENS")
#define ORKA_OPTION_TEXTS ::orka::test::buildPath("ORKA_OPTION_TEXTS")
#define ORKA_PELLORIN_PLUGIN ::orka::test::buildPath("ORKA_PELLORIN_PLUGIN")
#define ORKA_QUORVEL_PLUGIN ::orka::test::buildPath("ORKA_QUORVEL_PLUGIN")
#define ORKA_SHIPPED_KEY_MAP ::orka::test::buildPath("ORKA_SHIPPED_KEY_MAP")
#define ORKA_SHIPPED_SETTINGS ::orka::test::buildPath("ORKA_SHIPPED_SETTINGS")
#define ORKA_SINGLE_PLAYER_GOLDEN ::orka::test::buildPath("ORKA_SINGLE_PLAYER_GOLDEN")
#define ORKA_SOUND_GOLDEN ::orka::test::buildPath("ORKA_SOUND_GOLDEN")
#define ORKA_SOUND_SCREEN ::orka::test::buildPath("ORKA_SOUND_SCREEN")
#define ORKA_SOURCE_DIR ::orka::test::buildPath("ORKA_SOURCE_DIR")
#define ORKA_STUB_KESTAL_PATH ::orka::test::buildPath("ORKA_STUB_KESTAL_PATH")
#define ORKA_TEST_HOST_PLUGIN ::orka::test::buildPath("ORKA_TEST_HOST_PLUGIN")
#define ORKA_TEST_JOIN_PLUGIN ::orka::test::buildPath("ORKA_TEST_JOIN_PLUGIN")
#define ORKA_TIVVANE_PLUGIN ::orka::test::buildPath("ORKA_TIVVANE_PLUGIN")
#define ORKA_UMBRIT_PATH ::orka::test::buildPath("ORKA_UMBRIT_PATH")
#define ORKA_VIDEO_SCREEN ::orka::test::buildPath("ORKA_VIDEO_SCREEN")
#define SKY_GOLDEN_DIR ::orka::test::buildPath("SKY_GOLDEN_DIR")
#define SOUND_SOURCE_DIR ::orka::test::buildPath("SOUND_SOURCE_DIR")
