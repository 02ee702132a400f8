# inkfrog_module(NAME <name> [DEPS <targets...>])
#
# Declares a static library from every .cpp under the calling folder. The library
# is called inkfrog_<name>; headers are included as "platform/core/Object.h",
# "level/Pipe.h" and so on, relative to src/.
#
# Tests for the module live in the mirrored folder under tests/ (tests/platform/core
# for src/platform/core) and become the executable test_<name>, registered with CTest.
set(INKFROG_ALL_MODULES "" CACHE INTERNAL "")

function(inkfrog_module)
  cmake_parse_arguments(M "" "NAME" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(target inkfrog_${M_NAME})
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  # Our own modules are linked whole: components register themselves for templates from static
  # initialisers, which a plain static link would drop.
  foreach(dep ${M_DEPS})
    if(dep MATCHES "^inkfrog_")
      target_link_libraries(${target} PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,${dep}>")
    else()
      target_link_libraries(${target} PUBLIC ${dep})
    endif()
  endforeach()
  inkfrog_warnings(${target})
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(GLOBAL APPEND PROPERTY INKFROG_MODULES "${M_NAME}|${rel}")
endfunction()

function(inkfrog_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(INKFROG_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Adds every direct subfolder of DIR that has a CMakeLists.txt, in name order.
function(inkfrog_add_module_dirs dir)
  file(GLOB children LIST_DIRECTORIES true ${PROJECT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child ${children})
    get_filename_component(leaf ${child} NAME)
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt
       AND NOT leaf STREQUAL "platform" AND NOT leaf STREQUAL "app")
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
