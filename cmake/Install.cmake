# cmake --install and cpack: the program, the engine and the window module side by side as the
# program's run path $ORIGIN/../lib expects, the help page where the program looks for it, the
# desktop entry, the icon and the manual page.
include(GNUInstallDirs)

# Not CMAKE_INSTALL_LIBDIR: on Debian that is a multiarch folder the run path does not name.
set(TOOLSHED_INSTALL_LIBDIR lib)
set(TOOLSHED_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/toolshed)

install(TARGETS toolshed RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS toolshed_engine LIBRARY DESTINATION ${TOOLSHED_INSTALL_LIBDIR})
if(TOOLSHED_GUI)
    install(TARGETS toolshed_gui_module LIBRARY DESTINATION ${TOOLSHED_INSTALL_LIBDIR})
endif()

# The help page under the name the program derives from its own path, with its picture; the
# build tree gets the same layout, so a program run from build/bin finds its help too.
install(FILES docs/help.html DESTINATION ${TOOLSHED_INSTALL_DOCDIR} RENAME toolshed.html)
install(FILES docs/toolshed.png DESTINATION ${TOOLSHED_INSTALL_DOCDIR} OPTIONAL)
configure_file(docs/help.html ${CMAKE_BINARY_DIR}/${TOOLSHED_INSTALL_DOCDIR}/toolshed.html COPYONLY)
if(EXISTS ${CMAKE_SOURCE_DIR}/docs/toolshed.png)
    configure_file(docs/toolshed.png ${CMAKE_BINARY_DIR}/${TOOLSHED_INSTALL_DOCDIR}/toolshed.png
                   COPYONLY)
endif()

set(TOOLSHED_VERSION ${PROJECT_VERSION})
configure_file(docs/toolshed.1 ${CMAKE_BINARY_DIR}/man/toolshed.1 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/man/toolshed.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES res/app/toolshed.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES res/app/toolshed.svg
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)

# cpack -G DEB: the same files under /usr; the libraries' dependencies come from
# dpkg-shlibdeps, the ones loaded at run time are named here.
set(CPACK_PACKAGE_NAME toolshed)
set(CPACK_PACKAGE_VENDOR "Toolshed developers")
set(CPACK_PACKAGE_CONTACT "Toolshed developers <toolshed@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Shows the Larkspur Workbench installations of a machine, the plug-ins each can use and the\
 code-generation tool sets of their instruction-set families; links and unlinks plug-ins and\
 selects tool sets, in a window or from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(TOOLSHED_GUI)
    # The icons are SVG, read through Qt's image plug-ins.
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
endif()
# Help pages and web pages open through the desktop opener.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
