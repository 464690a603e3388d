# The browsers' server list client: the list, its records and string pool,
# the master exchange and LAN discovery.
add_library(orka_gamespy_list STATIC ServerList.cpp ServerListMaster.cpp ServerListLan.cpp ServerRecord.cpp
            StringPool.cpp)
set_target_properties(orka_gamespy_list PROPERTIES POSITION_INDEPENDENT_CODE ON
                      CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_include_directories(orka_gamespy_list PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_options(orka_gamespy_list PRIVATE ${ORKA_WARNINGS})
target_link_libraries(orka_gamespy_list PUBLIC orka_gamespy_protocol orka_platform_net)
