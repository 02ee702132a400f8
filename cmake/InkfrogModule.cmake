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
  # A module whose folder has no sources yet still configures, so one unfinished folder does not
  # stop everyone else's build.
  if(NOT sources)
    set(placeholder ${CMAKE_CURRENT_BINARY_DIR}/inkfrog_${M_NAME}_empty.cpp)
    file(WRITE ${placeholder} "// no sources in this module yet\n")
    set(sources ${placeholder})
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  # Modules link each other plainly; executables take them whole (inkfrog_link_modules below).
  set(module_deps "")
  foreach(dep ${M_DEPS})
    target_link_libraries(${target} PUBLIC ${dep})
    if(dep MATCHES "^inkfrog_")
      list(APPEND module_deps ${dep})
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY INKFROG_DEPS_${target} "${module_deps}")
  inkfrog_warnings(${target})
  if(INKFROG_FUZZ)
    # Coverage for libFuzzer in every module. Clang 14 cannot instrument the files whose
    # coroutines it lays out across sections ("Cannot represent a difference across sections"),
    # so they go without; the rest of the game is covered.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
    foreach(source ${sources})
      if(source MATCHES "/(CoroutineHelper|AnimationHelper|MonoHelper)\\.cpp$")
        set_source_files_properties(${source} PROPERTIES COMPILE_OPTIONS -fno-sanitize=fuzzer-no-link)
      endif()
    endforeach()
  endif()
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

# inkfrog_all_modules(<out variable>): the targets of every module declared so far.
function(inkfrog_all_modules out)
  get_property(modules GLOBAL PROPERTY INKFROG_MODULES)
  set(libs "")
  foreach(entry ${modules})
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 name)
    list(APPEND libs inkfrog_${name})
  endforeach()
  set(${out} ${libs} PARENT_SCOPE)
endfunction()

# inkfrog_link_modules(<executable> <module targets...>)
#
# Links the modules and everything they depend on into an executable, each archive whole and
# exactly once: components register themselves for templates from static initialisers, which a
# plain static link would drop, and an archive taken whole twice would define everything twice.
function(inkfrog_link_modules exe)
  set(closure "")
  set(queue ${ARGN})
  while(queue)
    list(POP_FRONT queue t)
    if(NOT t IN_LIST closure)
      list(APPEND closure ${t})
      get_property(deps GLOBAL PROPERTY INKFROG_DEPS_${t})
      list(APPEND queue ${deps})
    endif()
  endwhile()
  set(files "")
  foreach(t ${closure})
    list(APPEND files "$<TARGET_FILE:${t}>")
  endforeach()
  # The plain link brings the include folders and outside libraries; the whole-archive options
  # come first on the command line, so the plain archives add nothing twice.
  target_link_libraries(${exe} PRIVATE ${closure})
  target_link_options(${exe} PRIVATE "LINKER:--whole-archive" ${files} "LINKER:--no-whole-archive")
endfunction()
