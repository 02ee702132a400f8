# The packaging checks (tests/packaging/check.sh): each installs the build into a temporary prefix
# and checks it with the tools distributions use. They need the whole build, as scripts/test makes it.
add_executable(inkfrog_picture_check ${PROJECT_SOURCE_DIR}/tests/packaging/PictureCheck.cpp)
inkfrog_link_modules(inkfrog_picture_check inkfrog_platform_gfx)
inkfrog_warnings(inkfrog_picture_check)

foreach(check run desktop metainfo manual deb)
  add_test(NAME packaging_${check}
    COMMAND ${PROJECT_SOURCE_DIR}/tests/packaging/check.sh ${check} ${CMAKE_BINARY_DIR} ${PROJECT_SOURCE_DIR}
      ${INKFROG_APP_ID} $<TARGET_FILE:inkfrog_picture_check>)
  set_tests_properties(packaging_${check} PROPERTIES TIMEOUT 300 LABELS packaging
    ENVIRONMENT "${INKFROG_TEST_ENVIRONMENT}")
endforeach()
