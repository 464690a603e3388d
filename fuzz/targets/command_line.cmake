orka_fuzz_target(command_line SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/app/CommandLineFuzz.cpp ${PROJECT_SOURCE_DIR}/app/CommandLine.cpp)
