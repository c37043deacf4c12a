# How tests are registered. A test is named after its folder under tests/
# (net.TcpConnection.SendWritesOnTheCallersThread...) and carries the folder's
# name as a label. Further labels say how it runs, and the stages of ./run
# choose by them:
#   threaded   runs the threads of the libraries or of kvexsim: ./run tsan runs these
#   heavy      long streams or many rounds
#   valgrind   runs a program under valgrind, which cannot run sanitized code
#   packaging  builds or installs outside this build, with the ordinary flags
#   python     runs in an interpreter that carries no sanitizer runtime
# A test's time limit is its own seconds (300 unless given) times
# ZENKA_TEST_TIMEOUT_FACTOR, which the sanitizer builds raise.
set(ZENKA_TEST_TIMEOUT_FACTOR 1 CACHE STRING "Multiplier of every test's time limit")

# The programs of the threaded tests, for the zenka_threaded_tests target.
function(zenka_threaded_target)
  set_property(GLOBAL APPEND PROPERTY ZENKA_THREADED_TARGETS ${ARGN})
endfunction()

function(zenka_test_timeout out seconds)
  if(NOT seconds)
    set(seconds 300)
  endif()
  math(EXPR scaled "${seconds} * ${ZENKA_TEST_TIMEOUT_FACTOR}")
  set(${out} ${scaled} PARENT_SCOPE)
endfunction()

# zenka_gtest(<target> [PREFIX p] [TIMEOUT s] [LABELS l...])
# Registers the GoogleTest cases of <target> as <folder>[.p].<Suite>.<Case>.
function(zenka_gtest target)
  cmake_parse_arguments(ARG "" "PREFIX;TIMEOUT" "LABELS" ${ARGN})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(prefix "${folder}.")
  if(ARG_PREFIX)
    string(APPEND prefix "${ARG_PREFIX}.")
  endif()
  zenka_test_timeout(timeout "${ARG_TIMEOUT}")
  math(EXPR discovery "30 * ${ZENKA_TEST_TIMEOUT_FACTOR}")
  # Discovered when ctest runs (a program left unbuilt simply has no tests).
  # The list of labels passes through three rounds of list splitting before it
  # reaches the test file as one value, hence the escaped separators.
  string(REPLACE ";" "\\\\\\\\\\\\\\;" labels "${folder};${ARG_LABELS}")
  gtest_discover_tests(${target} TEST_PREFIX "${prefix}" DISCOVERY_TIMEOUT ${discovery}
                       DISCOVERY_MODE PRE_TEST
                       PROPERTIES LABELS "${labels}" TIMEOUT ${timeout})
  if("threaded" IN_LIST ARG_LABELS)
    zenka_threaded_target(${target})
  endif()
endfunction()

# zenka_test_properties(<test name> [TIMEOUT s] [LABELS l...] [ENVIRONMENT e...])
# The same naming rule's labels and time limit for a test made with add_test.
function(zenka_test_properties name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "LABELS;ENVIRONMENT" ${ARGN})
  string(REGEX REPLACE "[.].*" "" folder "${name}")
  zenka_test_timeout(timeout "${ARG_TIMEOUT}")
  set_tests_properties(${name} PROPERTIES LABELS "${folder};${ARG_LABELS}" TIMEOUT ${timeout})
  if(ARG_ENVIRONMENT)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
endfunction()

# zenka_valgrind_test(<name> <target> <gtest filter>): the cases of <target>
# that match the filter once more under valgrind, which fails on any invalid
# access or definite leak.
find_program(VALGRIND_EXECUTABLE valgrind)
function(zenka_valgrind_test name target filter)
  if(NOT VALGRIND_EXECUTABLE)
    return()
  endif()
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  add_test(NAME ${folder}.${name}
           COMMAND ${VALGRIND_EXECUTABLE} --error-exitcode=1 --leak-check=full
                   --errors-for-leak-kinds=definite
                   $<TARGET_FILE:${target}> --gtest_filter=${filter})
  zenka_test_properties(${folder}.${name} LABELS valgrind)
endfunction()
