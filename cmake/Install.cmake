# cmake --install [--prefix P] (DESTDIR honoured): the game folder
# "<prefix>/lib/kestal/" holds the program, the restarter, the matchmaking
# plug-ins in "MultiplayerServers/" and the sample mod, its hand-written files
# and what the build made of them merged into "mods/Kestal/"; the program
# started anywhere finds its game there (app/GameFolder.h) and, the folder
# being read-only, writes under the documents folder. The service manager's
# units go to "<prefix>/lib/systemd/system/", the user to "lib/sysusers.d/".
# Nothing here is built: the rules only copy what the build made.
set(KESTAL_GAME_FOLDER lib/kestal)

install(TARGETS Kestal Umbrit RUNTIME DESTINATION ${KESTAL_GAME_FOLDER})
install(TARGETS Pellorin Quorvel Tivvane LIBRARY DESTINATION ${KESTAL_GAME_FOLDER}/MultiplayerServers)
install(FILES ${PROJECT_SOURCE_DIR}/matchmaking/gamespy/Matchmaking.ini
              ${PROJECT_SOURCE_DIR}/matchmaking/gamespy/GameSpyKeyMap.ini
        DESTINATION ${KESTAL_GAME_FOLDER}/MultiplayerServers)

# A build of shared modules installs them in "lib/" of the game folder, and
# what links them finds them there.
get_property(ORKA_INSTALLED_MODULES GLOBAL PROPERTY ORKA_SHARED_MODULES)
if(ORKA_INSTALLED_MODULES)
  install(TARGETS ${ORKA_INSTALLED_MODULES} LIBRARY DESTINATION ${KESTAL_GAME_FOLDER}/lib)
  set_target_properties(Kestal Umbrit PROPERTIES INSTALL_RPATH "$ORIGIN/lib")
  set_target_properties(Pellorin Quorvel Tivvane PROPERTIES INSTALL_RPATH "$ORIGIN/../lib")
  set_target_properties(${ORKA_INSTALLED_MODULES} PROPERTIES INSTALL_RPATH "$ORIGIN")
endif()

# The files a run from the checkout writes into the mod stay out.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/mods/Kestal DESTINATION ${KESTAL_GAME_FOLDER}/mods
        REGEX "/Kestal/Logs$" EXCLUDE
        REGEX "/Settings/Profiles$" EXCLUDE
        REGEX "/Settings/(Controls|Profile|Video|Sound|GeneralOptions|AdminSettings)\\.con$" EXCLUDE)
install(DIRECTORY ${PROJECT_BINARY_DIR}/app/mods/Kestal DESTINATION ${KESTAL_GAME_FOLDER}/mods)

# The units name the program at the prefix the install is made with, so they
# are written at install time, straight into their folder (two installs from
# one build folder never share a file).
set(KESTAL_UNITS kestal-server.service kestal-server@.service)
install(CODE "
  set(KESTAL_GAME_PATH \"\${CMAKE_INSTALL_PREFIX}/${KESTAL_GAME_FOLDER}\")
  foreach(unit ${KESTAL_UNITS})
    set(made \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/systemd/system/\${unit}\")
    message(STATUS \"Installing: \${made}\")
    configure_file(\"${PROJECT_SOURCE_DIR}/dist/\${unit}.in\" \"\${made}\" @ONLY)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${made}\")
  endforeach()
")
install(FILES ${PROJECT_SOURCE_DIR}/dist/kestal.sysusers DESTINATION lib/sysusers.d RENAME kestal.conf)
