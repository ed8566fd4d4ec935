# Install rules of the programs (included by the top-level CMakeLists.txt).
#
# Per program: the executable in bin, its window module in
# SOLVER_MODULE_INSTALL_DIR, a menu entry, an SVG icon and a manual page.
# The entry's name and the manual page come from the installed program's
# own "--version" and "--help" when it is installed (install_program.cmake),
# so that they always say what the program says; the English names and
# descriptions are in programs.cmake.

include(${CMAKE_CURRENT_LIST_DIR}/programs.cmake)

set(SOLVER_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(SOLVER_PACKAGE_VERSION 1.0.0 CACHE STRING "version of the installed programs and of the package")
set(SOLVER_PACKAGE_REVISION 1 CACHE STRING "Debian revision of the package")
set(SOLVER_PACKAGE_MAINTAINER "Sudoku analysers team <sudoku-analysers@example.org>"
  CACHE STRING "maintainer of the package, \"Name <address>\"")

function(solver_install_program name)
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

  # A program without an icon of its own shows its family's grid.
  set(icon ${SOLVER_PACKAGING_DIR}/icons/${name}.svg)
  if(NOT EXISTS ${icon})
    set(icon ${SOLVER_PACKAGING_DIR}/icons/sudoku_grid.svg)
  endif()
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${name}.svg)

  if(DEFINED SOLVER_GENERIC_NAME_${name})
    set(generic "${SOLVER_GENERIC_NAME_${name}}")
    set(comment "${SOLVER_COMMENT_${name}}")
  else()
    set(generic "Sudoku variant analyser")
    set(comment "Analyse a sudoku variant: deduction, then every solution by trial")
  endif()
  # The menu entry and the manual page are written by the installed
  # program's "--version" and "--help", so the install step runs it.
  install(CODE "
    set(SOLVER_NAME \"${name}\")
    set(SOLVER_EXECUTABLE \"$<TARGET_FILE:${name}>\")
    set(SOLVER_GENERIC_NAME \"${generic}\")
    set(SOLVER_COMMENT \"${comment}\")
    set(SOLVER_PACKAGE_NAME \"${SOLVER_PACKAGE_NAME}\")
    set(SOLVER_PACKAGE_VERSION \"${SOLVER_PACKAGE_VERSION}\")
    set(SOLVER_WORK_DIR \"${CMAKE_CURRENT_BINARY_DIR}/${name}_install\")
    set(SOLVER_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
    set(SOLVER_MANDIR \"${CMAKE_INSTALL_MANDIR}\")
    include(\"${SOLVER_PACKAGING_DIR}/install_program.cmake\")
  ")
endfunction()

# Called at the end of the family's folder, when its targets all exist.
function(solver_install_window_module name)
  if(TARGET ${name}_window)
    install(TARGETS ${name}_window
      LIBRARY DESTINATION ${SOLVER_MODULE_INSTALL_DIR}
      PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
endfunction()

# What the package holds once: the copyright file and the change log.
function(solver_install_shared_files)
  set(doc ${CMAKE_INSTALL_DATADIR}/doc/${SOLVER_PACKAGE_NAME})
  install(FILES ${SOLVER_PACKAGING_DIR}/copyright DESTINATION ${doc})
  install(CODE "
    set(SOLVER_PACKAGE_NAME \"${SOLVER_PACKAGE_NAME}\")
    set(SOLVER_PACKAGE_VERSION \"${SOLVER_PACKAGE_VERSION}-${SOLVER_PACKAGE_REVISION}\")
    set(SOLVER_PACKAGE_MAINTAINER \"${SOLVER_PACKAGE_MAINTAINER}\")
    set(SOLVER_CHANGELOG \"${SOLVER_PACKAGING_DIR}/changelog\")
    set(SOLVER_WORK_DIR \"${CMAKE_CURRENT_BINARY_DIR}/packaging_install\")
    set(SOLVER_DOCDIR \"${doc}\")
    include(\"${SOLVER_PACKAGING_DIR}/install_changelog.cmake\")
  ")
endfunction()
