orka_fuzz_target(group_rows SOURCES ${CMAKE_CURRENT_LIST_DIR}/../matchmaking/GroupRowsFuzz.cpp LIBS orka_gamespy_list)
