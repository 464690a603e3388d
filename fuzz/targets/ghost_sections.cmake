orka_fuzz_target(ghost_sections
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/net/GhostSectionsFuzz.cpp ${PROJECT_SOURCE_DIR}/tests/engine/net/ReplicationSupport.cpp
          ${PROJECT_SOURCE_DIR}/tests/engine/world/WorldTestSupport.cpp
  LIBS orka_net orka_world_physics)
