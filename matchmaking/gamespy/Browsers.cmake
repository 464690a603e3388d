# The browser plug-ins: the service code they share and each one's own class,
# object libraries so the classes' members are the plug-ins' own exports.
add_library(orka_gamespy_browser OBJECT BrowserService.cpp)
add_library(orka_gamespy_quorvel OBJECT Quorvel.cpp)
add_library(orka_gamespy_tivvane OBJECT Tivvane.cpp)
foreach(lib orka_gamespy_browser orka_gamespy_quorvel orka_gamespy_tivvane)
  orka_plugin_code(${lib})
  target_link_libraries(${lib} PUBLIC orka_gamespy_config orka_gamespy_list)
endforeach()

orka_plugin(Quorvel SOURCES QuorvelExports.cpp LIBS orka_gamespy_quorvel orka_gamespy_browser
            FILES ${ORKA_SHIPPED_KEY_MAP} ${ORKA_SHIPPED_SETTINGS})
orka_plugin(Tivvane SOURCES TivvaneExports.cpp LIBS orka_gamespy_tivvane orka_gamespy_browser
            FILES ${ORKA_SHIPPED_KEY_MAP} ${ORKA_SHIPPED_SETTINGS})
