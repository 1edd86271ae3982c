# What `cmake --install` installs (cmake/InstallLayout.cmake sets the folders): the program, its
# resources, and what a desktop needs to show it: the desktop entry, the icon in the hicolor
# sizes, the AppStream metadata, the manual page and the copyright file. scripts/package makes
# the Debian package from the same rules.
install(TARGETS brovik_tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/res/ DESTINATION ${BROVIK_INSTALL_DATADIR}/res
        PATTERN README.md EXCLUDE)

set(brovik_dist ${PROJECT_SOURCE_DIR}/dist)
# The version and release date go into the metadata and the manual page from project().
configure_file(${brovik_dist}/${BROVIK_APP_ID}.metainfo.xml
               ${CMAKE_BINARY_DIR}/dist/${BROVIK_APP_ID}.metainfo.xml @ONLY)
configure_file(${brovik_dist}/brovik.6 ${CMAKE_BINARY_DIR}/dist/brovik.6 @ONLY)

install(FILES ${brovik_dist}/${BROVIK_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${brovik_dist}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${CMAKE_BINARY_DIR}/dist/${BROVIK_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_BINARY_DIR}/dist/brovik.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${brovik_dist}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
