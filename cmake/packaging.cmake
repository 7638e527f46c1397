# What `cmake --install` puts into a prefix and `cpack -G DEB` into the Debian package: the
# program, its manual page, and the README, docs/ and the example folder under
# share/doc/spotplan/, laid out as in the source tree so that the documents' links still work.
include(GNUInstallDirs)

install(TARGETS spotplan RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Manual pages are installed compressed; -n leaves the time out, so the bytes stay the same.
find_program(GZIP_EXECUTABLE gzip REQUIRED)
set(man_page ${CMAKE_CURRENT_BINARY_DIR}/spotplan.1)
add_custom_command(
  OUTPUT ${man_page}.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/docs/spotplan.1 ${man_page}
  COMMAND ${GZIP_EXECUTABLE} -9nf ${man_page}
  DEPENDS ${PROJECT_SOURCE_DIR}/docs/spotplan.1
  VERBATIM)
add_custom_target(man_page ALL DEPENDS ${man_page}.gz)
install(FILES ${man_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs PATTERN spotplan.1 EXCLUDE)
# The example's own files only, not what a run in the source tree may have left beside them.
install(FILES examples/demo/README.md examples/demo/config.json examples/demo/brief.xlsx
              examples/demo/buying_conditions.xlsx examples/demo/plan.xlsx
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples/demo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME spotplan)
set(CPACK_PACKAGE_VENDOR "spotplan developers")
set(CPACK_PACKAGE_CONTACT "spotplan developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "plans television advertising campaigns")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "spotplan reads a campaign folder (config.json, the brief, the buying conditions and a blank plan\n"
       "workbook), decides for every TV channel which spot airs in which show on which day within the\n"
       "budget, targets and rules of the brief, and writes the spot labels into a copy of the plan.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends: the packages of exactly the shared libraries the program links, with the least
# versions their symbols need (dpkg-shlibdeps, from dpkg-dev; it needs the file utility).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
