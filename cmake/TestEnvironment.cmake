# INKFROG_TEST_ENVIRONMENT: the environment every test runs in (the CTest ENVIRONMENT property).
# Tests are headless (SDL's offscreen video and dummy audio) and read the shipped assets.
set(INKFROG_TEST_ENVIRONMENT
  "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;INKFROG_ASSETS=${PROJECT_SOURCE_DIR}/assets")

# Under AddressSanitizer, LeakSanitizer checks every program at its exit. What system libraries
# keep for the life of the process is suppressed by library (tests/sanitizers/lsan.supp, never a
# frame of ours), so a leak of our own still fails its test. The test programs read the same file
# by themselves (tests/support/TestMain.cpp).
set(INKFROG_LSAN_SUPPRESSIONS ${PROJECT_SOURCE_DIR}/tests/sanitizers/lsan.supp)
set(INKFROG_KEEP_LOADED "")
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=[^ ]*address")
  list(APPEND INKFROG_TEST_ENVIRONMENT "LSAN_OPTIONS=suppressions=${INKFROG_LSAN_SUPPRESSIONS}:print_suppressions=0")
  # SDL unloads the GL libraries when video shuts down, and Mesa's driver goes with them; what the
  # driver still held is then reported as leaks of an "<unknown module>" that no suppression can
  # name. The test programs load the driver first, for good, so it stays until the end and its
  # memory stays reachable.
  find_library(INKFROG_EGL_MESA NAMES libEGL_mesa.so.0 EGL_mesa)
  find_file(INKFROG_SOFTWARE_GL_DRIVER swrast_dri.so PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/dri /usr/lib/dri)
  foreach(library ${INKFROG_EGL_MESA} ${INKFROG_SOFTWARE_GL_DRIVER})
    if(library)
      string(APPEND INKFROG_KEEP_LOADED "${library}:")
    endif()
  endforeach()
endif()
