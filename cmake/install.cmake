# `cmake --install`: the game, its content, the man page and the desktop files, laid out by
# GNUInstallDirs. Debian's games layout moves the game and its content
# (-DCMAKE_INSTALL_BINDIR=games -DCMAKE_INSTALL_DATADIR=share/games); the desktop files and the
# man page stay where desktops and man look, under the data root. The installed game finds its
# content relative to its own folder (ContentDir in app/run.cpp).
include(GNUInstallDirs)
install(TARGETS pradera RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/pradera/content)
set(PRADERA_APP_ID io.github.pradera.Pradera)
install(FILES ${CMAKE_SOURCE_DIR}/dist/linux/${PRADERA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/dist/linux/${PRADERA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/dist/linux/${PRADERA_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/dist/linux/pradera.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
