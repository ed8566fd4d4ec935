# Install step of one program (see install.cmake): its menu entry and its
# manual page, both made from what the built program itself prints.
#
# In: SOLVER_NAME, SOLVER_EXECUTABLE, SOLVER_GENERIC_NAME, SOLVER_COMMENT,
# SOLVER_PACKAGE_NAME, SOLVER_PACKAGE_VERSION, SOLVER_WORK_DIR,
# SOLVER_DATADIR, SOLVER_MANDIR; CMAKE_INSTALL_PREFIX (and DESTDIR) of the
# install step.

function(solver_run_program out)
  execute_process(COMMAND "${SOLVER_EXECUTABLE}" ${ARGN}
    OUTPUT_VARIABLE text ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${SOLVER_EXECUTABLE} ${ARGN} failed (${status}): ${errors}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

file(MAKE_DIRECTORY "${SOLVER_WORK_DIR}")

# "overlap_solver: 数独解析ソフト「…」 ver. 1.0" -> the caption without its
# version: the name the user knows the window by.
solver_run_program(version --version)
string(STRIP "${version}" version)
string(REGEX REPLACE "^[^:]*: *" "" caption "${version}")
string(REGEX REPLACE "[ \t]*[vV]er(sion)?\\.?[ \t]*[0-9][0-9.]*$" "" name "${caption}")
if(name STREQUAL "")
  set(name "${SOLVER_NAME}")
endif()

# The menu entry.
set(desktop "${SOLVER_WORK_DIR}/${SOLVER_NAME}.desktop")
file(WRITE "${desktop}"
  "[Desktop Entry]\n"
  "Type=Application\n"
  "Name=${name}\n"
  "GenericName=${SOLVER_GENERIC_NAME}\n"
  "Comment=${SOLVER_COMMENT}\n"
  "Exec=${SOLVER_NAME}\n"
  "TryExec=${SOLVER_NAME}\n"
  "Icon=${SOLVER_NAME}\n"
  "Terminal=false\n"
  "Categories=Game;LogicGame;\n"
  "Keywords=sudoku;puzzle;solver;analyser;\n"
  "StartupWMClass=${SOLVER_NAME}\n")
file(INSTALL "${desktop}" DESTINATION "${CMAKE_INSTALL_PREFIX}/${SOLVER_DATADIR}/applications")

# The manual page: the program's "--help" in roff, compressed as Debian's
# manual pages are.
solver_run_program(help --help)
# Backslashes first, then what roff reads as its own: a leading "." or "'"
# and the minus signs of the options.
string(REPLACE "\\" "\\e" help "${help}")
string(REPLACE "-" "\\-" help "${help}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
string(TOUPPER "${SOLVER_NAME}" title)
string(REPLACE "_" "\\_" title_name "${SOLVER_NAME}")
string(TIMESTAMP date "%Y-%m-%d" UTC)
set(page "${SOLVER_WORK_DIR}/${SOLVER_NAME}.1")
file(WRITE "${page}"
  ".TH ${title} 1 \"${date}\" \"${SOLVER_PACKAGE_NAME} ${SOLVER_PACKAGE_VERSION}\" \"User Commands\"\n"
  ".SH NAME\n"
  "${SOLVER_NAME} \\- ${SOLVER_GENERIC_NAME}\n"
  ".SH SYNOPSIS\n"
  ".B ${SOLVER_NAME}\n"
  "[\\fB\\-\\-root\\fR \\fIDIR\\fR] [\\fB\\-\\-scale\\fR \\fIF\\fR]\n"
  ".br\n"
  ".B ${SOLVER_NAME} analyse\n"
  "[\\fIoptions\\fR] \\fIFILE\\fR...\n"
  ".br\n"
  ".B ${SOLVER_NAME}\n"
  "\\fB\\-\\-help\\fR | \\fB\\-\\-version\\fR\n"
  ".SH DESCRIPTION\n"
  "${SOLVER_COMMENT}.\n"
  "Without arguments, the program opens its window; with \\fBanalyse\\fR it\n"
  "analyses files with no window. What \\fB\\-\\-help\\fR prints:\n"
  ".PP\n"
  ".nf\n"
  "${help}"
  ".fi\n"
  ".SH FILES\n"
  "The work folders are under \\fI~/解析\\fR, one per program, unless\n"
  "\\fB\\-\\-root\\fR or \\fBSUDOKU_ANALYSE_ROOT\\fR names another root folder.\n")
execute_process(COMMAND gzip -9nf "${page}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip ${page} failed")
endif()
file(INSTALL "${page}.gz" DESTINATION "${CMAKE_INSTALL_PREFIX}/${SOLVER_MANDIR}/man1")
