# `cmake --install`: the game, its content and the desktop files, laid out by GNUInstallDirs.
# The installed game finds its content at <prefix>/share/pradera/content, next to its binary's
# prefix (see ContentDir in app/run.cpp).
include(GNUInstallDirs)
install(TARGETS pradera RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/pradera/content)
set(PRADERA_APP_ID io.github.pradera.Pradera)
install(FILES ${CMAKE_SOURCE_DIR}/dist/linux/${PRADERA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/dist/linux/${PRADERA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/dist/linux/${PRADERA_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
