# SPDX-License-Identifier: MIT
# cmake --install: the program and its manual page, the header, the static library, a CMake
# package (find_package(golden_min CONFIG) gives golden_min::minimizer) and a pkg-config module.
include(CMakePackageConfigHelpers)

set(golden_min_cmake_dir "${CMAKE_INSTALL_LIBDIR}/cmake/golden_min")

install(TARGETS golden_min golden_min_minimizer
  EXPORT golden_min_targets
  RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}"
  ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}"
  PUBLIC_HEADER DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/golden_min")
configure_file(app/golden_min.1.in "${PROJECT_BINARY_DIR}/golden_min.1" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/golden_min.1" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")

install(EXPORT golden_min_targets
  NAMESPACE golden_min::
  FILE golden_minTargets.cmake
  DESTINATION "${golden_min_cmake_dir}")
configure_package_config_file(cmake/golden_minConfig.cmake.in
  "${PROJECT_BINARY_DIR}/golden_minConfig.cmake"
  INSTALL_DESTINATION "${golden_min_cmake_dir}")
write_basic_package_version_file("${PROJECT_BINARY_DIR}/golden_minConfigVersion.cmake"
  COMPATIBILITY SameMajorVersion)
install(FILES
  "${PROJECT_BINARY_DIR}/golden_minConfig.cmake"
  "${PROJECT_BINARY_DIR}/golden_minConfigVersion.cmake"
  DESTINATION "${golden_min_cmake_dir}")

# The module finds the prefix from its own place (pcfiledir), so it works wherever the tree is
# installed or unpacked.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(golden_min_pc_prefix "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH golden_min_pc_up "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
  set(golden_min_pc_prefix "\${pcfiledir}/${golden_min_pc_up}")
endif()
configure_file(cmake/golden_min.pc.in "${PROJECT_BINARY_DIR}/golden_min.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/golden_min.pc"
  DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
