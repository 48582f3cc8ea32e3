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
function(dh_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/..")
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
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
  set_tests_properties(${name} PROPERTIES
    LABELS "${label}"
    TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_DATA_HOME=${home}/data;XDG_CONFIG_HOME=${home}/config;XDG_CACHE_HOME=${home}/cache;XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/test-home/runtime;DH_TEST_HOME=${home};DH_SOURCE_DIR=${CMAKE_SOURCE_DIR};DH_BINARY_DIR=${CMAKE_BINARY_DIR};${sanitizer_env};${ARG_ENV}")
  if(ARG_FIXTURES)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED "${ARG_FIXTURES}")
  endif()
  file(MAKE_DIRECTORY "${home}" "${CMAKE_BINARY_DIR}/test-home/runtime")
  file(CHMOD "${CMAKE_BINARY_DIR}/test-home/runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endfunction()
