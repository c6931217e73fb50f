# SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
# SPDX-License-Identifier: MIT
# How every test program is registered with CTest: one way per framework. The timeout turns a hang (a
# box nobody closed, a pipe nobody wrote to) into a failure.
include(GoogleTest)

# A GoogleTest program: each of its cases becomes a test of its own.
#   add_gtest_program(TARGET [TIMEOUT seconds] [ENVIRONMENT VAR=value...])
function(add_gtest_program target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TIMEOUT" "ENVIRONMENT")
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 120)
  endif()
  set(properties TIMEOUT ${arg_TIMEOUT})
  if(arg_ENVIRONMENT)
    list(APPEND properties ENVIRONMENT "${arg_ENVIRONMENT}")
  endif()
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()

# A Qt Test program: one test, on the offscreen platform unless it starts its own X server (X_SERVER).
#   add_qt_test_program(TARGET [X_SERVER] [TIMEOUT seconds])
function(add_qt_test_program target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "X_SERVER" "TIMEOUT" "")
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 120)
  endif()
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  add_test(NAME ${target} COMMAND ${target})
  set_tests_properties(${target} PROPERTIES TIMEOUT ${arg_TIMEOUT})
  if(NOT arg_X_SERVER)
    set_tests_properties(${target} PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  endif()
endfunction()
