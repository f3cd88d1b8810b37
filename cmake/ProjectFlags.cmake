# Warnings for every target of the project.
add_library(project_warnings INTERFACE)
target_compile_options(project_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wconversion -Wshadow
  $<$<BOOL:${GOLDEN_WARNINGS_AS_ERRORS}>:-Werror>)

# IEEE binary64 with every operation rounded on its own. Target options come after
# CMAKE_CXX_FLAGS on the command line, so these win over -ffast-math, -Ofast's math part
# and -ffp-contract=fast given by the user. The link options keep crtfastmath.o (which
# turns on flush-to-zero for the whole process) out of -ffast-math builds.
add_library(strict_floating_point INTERFACE)
target_compile_options(strict_floating_point INTERFACE
  -ffp-contract=off -fno-fast-math -fno-unsafe-math-optimizations
  -fno-associative-math -fno-reciprocal-math -fno-finite-math-only
  -fsigned-zeros -ftrapping-math)
target_link_options(strict_floating_point INTERFACE
  -fno-fast-math -fno-unsafe-math-optimizations)

if(GOLDEN_SANITIZE)
  set(sanitizer_flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${sanitizer_flags})
  add_link_options(${sanitizer_flags})
endif()
