# The Debian package of every program built (cpack -G DEB in the build
# folder; "./run package" does it all). Its dependencies are the runtime
# packages of the libraries the programs and modules link, found by
# dpkg-shlibdeps, and the window font.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${SOLVER_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${SOLVER_PACKAGE_VERSION})
set(CPACK_PACKAGE_VENDOR "the sudoku-analysers developers")
set(CPACK_PACKAGE_CONTACT "${SOLVER_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "analysers for sudoku variants")
set(CPACK_PACKAGE_DESCRIPTION
  "Desktop programs that analyse sudoku variants for the people who make and solve
them: overlapping multi-grid sudoku, Latin squares with inequality signs (and
with bars between consecutive digits), and sudoku with summed cages. A puzzle
is clicked in or loaded from a text file; the analysis applies deduction
rules, then a trial search that counts and merges every solution up to a
limit, writes resumable snapshots and ends with a verdict. Every program is
also a command-line tool (PROGRAM analyse FILE...).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${SOLVER_PACKAGE_REVISION})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SOLVER_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
