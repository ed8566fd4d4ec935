# Install step of the package's change log, compressed, with the version of
# the package (see install.cmake).
#
# In: SOLVER_PACKAGE_NAME, SOLVER_PACKAGE_VERSION (with its Debian
# revision), SOLVER_PACKAGE_MAINTAINER, SOLVER_CHANGELOG (the changes, one
# "  * " line each), SOLVER_WORK_DIR, SOLVER_DOCDIR.

file(MAKE_DIRECTORY "${SOLVER_WORK_DIR}")
file(READ "${SOLVER_CHANGELOG}" entry)
set(log "${SOLVER_WORK_DIR}/changelog.Debian")
string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE "${log}"
  "${SOLVER_PACKAGE_NAME} (${SOLVER_PACKAGE_VERSION}) unstable; urgency=medium\n\n"
  "${entry}\n"
  " -- ${SOLVER_PACKAGE_MAINTAINER}  ${date}\n")
execute_process(COMMAND gzip -9nf "${log}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip ${log} failed")
endif()
file(INSTALL "${log}.gz" DESTINATION "${CMAKE_INSTALL_PREFIX}/${SOLVER_DOCDIR}")
