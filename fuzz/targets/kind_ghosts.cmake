orka_fuzz_target(kind_ghosts
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game/KindGhostsFuzz.cpp ${PROJECT_SOURCE_DIR}/tests/engine/net/ReplicationSupport.cpp
          ${PROJECT_SOURCE_DIR}/tests/engine/world/WorldTestSupport.cpp
  LIBS orka_game orka_net orka_world_physics)
