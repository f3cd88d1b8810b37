# SPDX-License-Identifier: MIT
# cpack -G DEB in the build folder: the Debian package golden-min, with what cmake --install
# puts under /usr. Its dependencies come from dpkg-shlibdeps on the program.
set(CPACK_PACKAGE_NAME golden-min)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
  "golden_min asks for the two ends of an interval and prints where the cosine takes its least value there, found by golden-section search. The package also holds the search as a static C++17 library, with its header, a CMake package and a pkg-config module.")
set(GOLDEN_MIN_PACKAGE_MAINTAINER "golden_min maintainers <golden-min@maintainers.invalid>"
  CACHE STRING "Maintainer named in the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${GOLDEN_MIN_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
include(CPack)
