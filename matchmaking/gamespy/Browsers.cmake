# The browser plug-ins: the service code they share and each one's own class,
# object libraries so the classes' members are the plug-ins' own exports.
add_library(orka_gamespy_browser OBJECT BrowserService.cpp)
add_library(orka_gamespy_quorvel OBJECT Quorvel.cpp)
add_library(orka_gamespy_tivvane OBJECT Tivvane.cpp)
foreach(lib orka_gamespy_browser orka_gamespy_quorvel orka_gamespy_tivvane)
  set_target_properties(${lib} PROPERTIES POSITION_INDEPENDENT_CODE ON
                        CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${lib} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${lib} PRIVATE ${ORKA_WARNINGS})
  if(ORKA_FUZZ OR CMAKE_CXX_FLAGS MATCHES "sanitize=[^ ]*undefined")
    target_compile_options(${lib} PRIVATE -fno-sanitize=vptr)
  endif()
  target_link_libraries(${lib} PUBLIC orka_gamespy_config orka_gamespy_list)
endforeach()

orka_plugin(Quorvel SOURCES QuorvelExports.cpp LIBS orka_gamespy_quorvel orka_gamespy_browser
            FILES ${ORKA_SHIPPED_KEY_MAP} ${ORKA_SHIPPED_SETTINGS})
orka_plugin(Tivvane SOURCES TivvaneExports.cpp LIBS orka_gamespy_tivvane orka_gamespy_browser
            FILES ${ORKA_SHIPPED_KEY_MAP} ${ORKA_SHIPPED_SETTINGS})
