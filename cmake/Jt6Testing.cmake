include(GoogleTest)

# jt6_add_test(<name> SOURCES <file>... [LIBS <target>...] [STACK] [SOUND] [SANITIZE] [SERIAL])
#
# A GoogleTest executable whose cases become ctest tests.
#   STACK     the tests need the test stack's X display, session bus or sound
#             server (scripts/test-stack); without it they run with the Qt
#             offscreen platform and no DISPLAY.
#   SANITIZE  the tests also run in the ASan+UBSan and TSan builds (make check).
#   SOUND     the tests play and record sound (implies STACK); they take turns,
#             so that a loaded sound server does not drop what they measure.
#   SERIAL    the tests run alone (for tests that drive the shared X server's
#             focus or pointer).
#
# Labels: every test has one of
#   unit      runs without servers; scripts/run-tests runs it once
#   stack     drives real servers (STACK or SOUND); scripts/run-tests gives it
#             up to three attempts and reports every test that needed more than one
# and, with SANITIZE, the label "sanitize" as well. A test added with add_test
# takes one of the two itself (set_tests_properties(... LABELS stack)).
set_property(GLOBAL PROPERTY JT6_SANITIZE_TESTS "")
function(jt6_add_test name)
  cmake_parse_arguments(PARSE_ARGV 1 T "STACK;SOUND;SANITIZE;SERIAL" "" "SOURCES;LIBS")
  if(T_SOUND)
    set(T_STACK TRUE)
  endif()
  # A sanitizer tree holds only the tests that ask for it.
  if(JT6_SANITIZE AND NOT T_SANITIZE)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main Threads::Threads)
  set(labels unit)
  set(env "")
  if(T_STACK)
    set(labels stack)
  else()
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  if(T_SANITIZE)
    list(APPEND labels sanitize)
    set_property(GLOBAL APPEND PROPERTY JT6_SANITIZE_TESTS ${name})
  endif()
  # gtest_discover_tests flattens its PROPERTIES list, so a list of labels there
  # would swallow the properties after it; the labels are set by a script that
  # runs after discovery instead.
  set(props TIMEOUT 300)
  if(env)
    list(APPEND props ENVIRONMENT "${env}")
  endif()
  if(JT6_SANITIZE STREQUAL "address")
    # Libraries that keep allocations until exit (tests/lsan.supp). A property
    # of its own: the discovered tests' properties are flattened.
    list(APPEND props ENVIRONMENT_MODIFICATION "LSAN_OPTIONS=set:suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
  endif()
  if(T_SERIAL)
    list(APPEND props RUN_SERIAL TRUE)
  endif()
  if(T_SOUND)
    list(APPEND props RESOURCE_LOCK sound_server)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_PREFIX "${name}." PROPERTIES ${props})
  set(label_script ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
  file(WRITE ${label_script}
    "foreach(test IN LISTS ${name}_TESTS)\n"
    "  set_tests_properties(\"\${test}\" PROPERTIES LABELS \"${labels}\")\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${label_script})
endfunction()

# Builds every test that the sanitizer runs of make check execute.
function(jt6_add_sanitize_target)
  get_property(tests GLOBAL PROPERTY JT6_SANITIZE_TESTS)
  add_custom_target(sanitize_tests)
  if(tests)
    add_dependencies(sanitize_tests ${tests})
  endif()
endfunction()
