orka_fuzz_target(master_reply SOURCES ${CMAKE_CURRENT_LIST_DIR}/../matchmaking/MasterReplyFuzz.cpp LIBS orka_gamespy_list)
