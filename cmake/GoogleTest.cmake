# SPDX-License-Identifier: MIT
# GoogleTest from Debian's packages: the installed library for this machine, or, for a foreign
# target (32-bit x86, ARM), built here from the sources that libgtest-dev installs.
if(GOLDEN_MIN_GTEST_SOURCE_DIR)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory("${GOLDEN_MIN_GTEST_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
else()
  find_package(GTest)
endif()
