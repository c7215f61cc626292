# What `cmake --install` lays out under its prefix. The game looks for its assets in
# ../share/scribball/assets from its own folder, so the programs' folder is one level
# below the prefix: bin/, or games/ as Debian keeps games.
set(SCRIBBALL_INSTALL_BINDIR bin CACHE STRING "Where under the prefix the programs go (one level deep)")
if(SCRIBBALL_INSTALL_BINDIR MATCHES "/")
  message(FATAL_ERROR "SCRIBBALL_INSTALL_BINDIR must be one folder, not ${SCRIBBALL_INSTALL_BINDIR}")
endif()
set(SCRIBBALL_DATA "${CMAKE_SOURCE_DIR}/data")
set(SCRIBBALL_APP_ID org.scribball.scribball)

install(TARGETS scribball zofile RUNTIME DESTINATION ${SCRIBBALL_INSTALL_BINDIR})
install(DIRECTORY "${SCRIBBALL_SOURCE_ASSETS}/" DESTINATION share/scribball/assets)
install(FILES "${SCRIBBALL_DATA}/${SCRIBBALL_APP_ID}.desktop" DESTINATION share/applications)
install(FILES "${SCRIBBALL_DATA}/${SCRIBBALL_APP_ID}.metainfo.xml" DESTINATION share/metainfo)
install(DIRECTORY "${SCRIBBALL_DATA}/icons/hicolor" DESTINATION share/icons)

# The version is said in three places that packaging tools read; they must agree.
file(STRINGS "${CMAKE_SOURCE_DIR}/debian/changelog" CHANGELOG_TOP LIMIT_COUNT 1)
file(READ "${SCRIBBALL_DATA}/${SCRIBBALL_APP_ID}.metainfo.xml" METAINFO)
if(NOT CHANGELOG_TOP MATCHES "^scribball \\(${PROJECT_VERSION}\\)"
   OR NOT METAINFO MATCHES "<release version=\"${PROJECT_VERSION}\"")
  message(FATAL_ERROR "the version ${PROJECT_VERSION} (CMakeLists.txt) is not the newest in "
                      "debian/changelog and in data/${SCRIBBALL_APP_ID}.metainfo.xml")
endif()

# The manual pages are made from the programs' own --help and --version, with the sections
# in data/man/*.h2m, so they cannot tell a different story.
find_program(HELP2MAN help2man)
if(HELP2MAN)
  set(MAN_DIR "${CMAKE_BINARY_DIR}/man")
  set(MAN_PAGES)
  foreach(page scribball:6 zofile:1)
    string(REPLACE ":" ";" page "${page}")
    list(GET page 0 program)
    list(GET page 1 section)
    set(out "${MAN_DIR}/${program}.${section}")
    add_custom_command(OUTPUT "${out}"
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${MAN_DIR}"
      COMMAND "${HELP2MAN}" --no-info --section=${section}
              "--include=${SCRIBBALL_DATA}/man/${program}.h2m" "--output=${out}"
              "$<TARGET_FILE:${program}>"
      DEPENDS ${program} "${SCRIBBALL_DATA}/man/${program}.h2m"
      COMMENT "Writing the manual page ${program}(${section})")
    install(FILES "${out}" DESTINATION share/man/man${section})
    list(APPEND MAN_PAGES "${out}")
  endforeach()
  add_custom_target(man ALL DEPENDS ${MAN_PAGES})
else()
  message(WARNING "no help2man (scripts/bootstrap installs it): the manual pages are not made")
endif()
