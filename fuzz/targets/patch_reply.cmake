orka_fuzz_target(patch_reply SOURCES ${CMAKE_CURRENT_LIST_DIR}/../app/PatchReplyFuzz.cpp ${PROJECT_SOURCE_DIR}/app/PatchCheckClient.cpp
                 LIBS orka_platform_net orka_platform_sys)
