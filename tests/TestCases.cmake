# Runs some cases of a test program as one CTest entry, chosen by what the program lists (-datatags):
#   cmake -DPROGRAM=path -DFUNCTION=name -DPART=k -DPARTS=n -P TestCases.cmake
#     the k-th of n shares of the function's data rows, in their order;
#   cmake -DPROGRAM=path -DENTRIES="function|function:row|function/n|..." -P TestCases.cmake
#     every case that none of the program's entries runs, one added later too.
# Either way the cases share one start-up of the program.
cmake_minimum_required(VERSION 3.16)

# The list is printed by a run that ends before the toolkit tidies up, so what it leaves is no leak
# of the program's.
set(checked "$ENV{ASAN_OPTIONS}")
set(ENV{ASAN_OPTIONS} "${checked}:detect_leaks=0")
execute_process(COMMAND "${PROGRAM}" -datatags OUTPUT_VARIABLE listed ERROR_VARIABLE errors RESULT_VARIABLE result)
set(ENV{ASAN_OPTIONS} "${checked}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} -datatags failed (${result}):\n${errors}")
endif()

# One line a case: "tst_Name function", or "tst_Name function row" for each row of a function with data.
string(REPLACE "\n" ";" lines "${listed}")
set(cases "")
if(DEFINED FUNCTION)
  set(rows "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[^ ]+ ([^ ]+) (.+)$" AND CMAKE_MATCH_1 STREQUAL FUNCTION)
      list(APPEND rows "${FUNCTION}:${CMAKE_MATCH_2}")
    endif()
  endforeach()
  if(NOT rows)
    message(FATAL_ERROR "${PROGRAM} has no data rows of ${FUNCTION} to share out")
  endif()
  list(LENGTH rows count)
  math(EXPR first "(${PART} - 1) * ${count} / ${PARTS}")
  math(EXPR end "${PART} * ${count} / ${PARTS}")
  math(EXPR length "${end} - ${first}")
  list(SUBLIST rows ${first} ${length} cases)
else()
  # A function named whole or shared out ("function/n"), and a row named on its own.
  set(joined "|${ENTRIES}|")
  string(REGEX REPLACE "/[0-9]+\\|" "|" joined "${joined}")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[^ ]+ ([^ ]+)( (.*))?$")
      continue()
    endif()
    set(function "${CMAKE_MATCH_1}")
    set(row "${CMAKE_MATCH_3}")
    string(FIND "${joined}" "|${function}|" whole)
    string(FIND "${joined}" "|${function}:${row}|" alone)
    if(NOT whole EQUAL -1 OR (NOT row STREQUAL "" AND NOT alone EQUAL -1))
      continue()
    endif()
    # A function none of whose rows has an entry runs whole.
    string(FIND "${joined}" "|${function}:" split)
    if(row STREQUAL "" OR split EQUAL -1)
      if(NOT function IN_LIST cases)
        list(APPEND cases "${function}")
      endif()
    else()
      list(APPEND cases "${function}:${row}")
    endif()
  endforeach()
endif()

if(NOT cases)
  message(STATUS "No case of ${PROGRAM} is left for this entry.")
  return()
endif()
execute_process(COMMAND "${PROGRAM}" ${cases} -maxwarnings 0 RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} failed (${result})")
endif()
