# Shared helpers for the project's targets.

# The environment of a test in a sanitizer build: stop at the first fault of
# either sanitizer, with a stack, and leave out the leaks of Qt and the system
# libraries listed (with the reason for each) in .ci/lsan.supp.
function(dh_sanitizer_env out)
  set(env "")
  if(DH_SANITIZE)
    set(env
        "ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
        "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
        "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/.ci/lsan.supp:print_suppressions=0")
  endif()
  set(${out} "${env}" PARENT_SCOPE)
endfunction()

# dh_library(NAME SOURCES... [LIBS ...]): the shared library of one layer.
# Shared, not static: every test program links most of the layers, and with
# static archives each of the ~160 of them carried its own copy of the product
# and its debug information (170 MB a test, 11 GB a build, 34 GB under the
# sanitizers), which is more disk than a CI machine can be counted on to have.
#
# Two things make the layering a rule of the build, not only of the layering
# test:
# - A layer's include root holds only the layers it may use (the table of
#   tools/check_layers.py), so `#include "match/Main.h"` in the board does not
#   compile. The root is a folder of links under the build tree, one link per
#   allowed layer to its folder in src/; the library exports it, so a layer
#   above (or a test) that links it may include what it may.
# - The library links with `-z defs`: a symbol it uses must be defined by
#   itself or a library it links, so a call into a layer above fails at the
#   library's own link instead of waiting for the program's. Not in sanitizer
#   or fuzz builds, whose runtime is linked into the programs only.
function(dh_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  string(REGEX REPLACE "^dh_" "" layer "${name}")
  add_library(${name} SHARED ${ARG_SOURCES})
  dh_layer_include_root(root "${layer}")
  target_include_directories(${name} PUBLIC "${root}")
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  if(NOT DH_SANITIZE AND NOT DH_BUILD_FUZZ)
    target_link_options(${name} PRIVATE LINKER:-z,defs)
  endif()
endfunction()

# The layering table, read once per configure (and again when it changes).
execute_process(
  COMMAND "${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/tools/check_layers.py" --cmake-table
  OUTPUT_VARIABLE DH_LAYER_TABLE OUTPUT_STRIP_TRAILING_WHITESPACE
  COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" DH_LAYER_TABLE "${DH_LAYER_TABLE}")
set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             "${PROJECT_SOURCE_DIR}/tools/check_layers.py")

# dh_layer_include_root(OUT LAYER): the include root of one layer (see
# dh_library), a folder of links to the layers it may include.
function(dh_layer_include_root out layer)
  set(root "${CMAKE_BINARY_DIR}/layer-include/${layer}")
  set(allowed "")
  foreach(line IN LISTS DH_LAYER_TABLE)
    if(line MATCHES "^${layer}=(.*)$")
      string(REPLACE "," ";" allowed "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  if(NOT allowed)
    message(FATAL_ERROR "Layer ${layer} is not in the table of tools/check_layers.py")
  endif()
  file(REMOVE_RECURSE "${root}")
  file(MAKE_DIRECTORY "${root}")
  foreach(used IN LISTS allowed)
    if(IS_DIRECTORY "${PROJECT_SOURCE_DIR}/src/${used}")
      file(CREATE_LINK "${PROJECT_SOURCE_DIR}/src/${used}" "${root}/${used}" SYMBOLIC)
    endif()
  endforeach()
  set(${out} "${root}" PARENT_SCOPE)
endfunction()

# dh_test(NAME LABEL SOURCES... [LIBS ...] [ENV ...] [FIXTURES ...]):
# a QtTest program registered with CTest. Every test runs headless and with its
# own data and config folders under the build tree, so none touches the user's;
# started by hand, dh_scratch_home gives it a temporary set instead.
function(dh_test name label)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;ENV;FIXTURES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test dh_test_support dh_scratch_home ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  add_test(NAME ${name} COMMAND ${name})
  set(home "${CMAKE_BINARY_DIR}/test-home/${name}")
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  dh_sanitizer_env(sanitizer_env)
  if(DH_SANITIZE)
    math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * 3")  # instrumented code runs a few times slower
  endif()
  # A test given more time is started first (COST), so a parallel run does not
  # end waiting on one long test started last. CTest goes by the times it
  # measured instead once a build folder has run its tests.
  set_tests_properties(${name} PROPERTIES
    LABELS "${label}"
    TIMEOUT ${ARG_TIMEOUT}
    COST ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_DATA_HOME=${home}/data;XDG_CONFIG_HOME=${home}/config;XDG_CACHE_HOME=${home}/cache;XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/test-home/runtime;DH_TEST_HOME=${home};DH_SOURCE_DIR=${CMAKE_SOURCE_DIR};DH_BINARY_DIR=${CMAKE_BINARY_DIR};${sanitizer_env};${ARG_ENV}")
  if(ARG_FIXTURES)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED "${ARG_FIXTURES}")
  endif()
  file(MAKE_DIRECTORY "${home}" "${CMAKE_BINARY_DIR}/test-home/runtime")
  file(CHMOD "${CMAKE_BINARY_DIR}/test-home/runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endfunction()
