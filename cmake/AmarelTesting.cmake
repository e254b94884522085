# SPDX-FileCopyrightText: 2026 The Amarel authors
# SPDX-License-Identifier: GPL-3.0-or-later

# amarel_add_test(NAME <name> SOURCES <files...> LIBS <targets...> [DBUS] [PULSE] [POSTGRES]
#                 [TIMEOUT <s>])
# DBUS runs the test inside a private session bus, PULSE inside a private PulseAudio
# daemon whose null sink loops back into a microphone (the two can be combined); POSTGRES beside
# a throwaway PostgreSQL server (scripts/with-postgres.sh).
function(amarel_add_test)
  cmake_parse_arguments(T "DBUS;PULSE;POSTGRES" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
  set(cmd $<TARGET_FILE:${T_NAME}>)
  if(T_PULSE)
    list(PREPEND cmd ${PROJECT_SOURCE_DIR}/scripts/with-pulse.sh)
  endif()
  if(T_POSTGRES)
    list(PREPEND cmd ${PROJECT_SOURCE_DIR}/scripts/with-postgres.sh)
  endif()
  if(T_DBUS)
    list(PREPEND cmd ${PROJECT_SOURCE_DIR}/scripts/with-dbus.sh)
  endif()
  add_test(NAME ${T_NAME} COMMAND ${cmd})
  set(env
    QT_QPA_PLATFORM=offscreen
    "ASAN_OPTIONS=detect_leaks=0:abort_on_error=0:strict_string_checks=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    QT_LOGGING_RULES=amarel.*.debug=false)
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}")
  if(T_TIMEOUT)
    set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT})
  endif()
  if(T_PULSE)
    # The sound server and the test's audio threads keep real time: a sanitized test beside
    # them on a two-core machine starves them and the stream skips.
    set_tests_properties(${T_NAME} PROPERTIES RUN_SERIAL TRUE)
  endif()
endfunction()
