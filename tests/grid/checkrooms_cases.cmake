# checkrooms.cmake on small made-up grids, one per case: one room's file includes one path,
# and the check refuses it or lets it through.
#   cmake -DCHECK=<checkrooms.cmake> -DWORK=<scratch folder> -P checkrooms_cases.cmake
set(cases # room | included path | outcome
    "gestures|../../window/mainview.h|refused"
    "pane|../../window/mainview.h|refused"
    "gestures|../pane/daysgrid.h|refused"
    "layout|daysgrid.h|refused"
    "blocks|../gestures/blockdragcontroller.h|accepted"
    "gestures|../../store/dadudedapi.h|accepted"
    "pane|blockgeometry.h|accepted")

file(REMOVE_RECURSE ${WORK})
set(failures)
set(index 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 room)
  list(GET fields 1 path)
  list(GET fields 2 expected)
  math(EXPR index "${index} + 1")
  set(grid ${WORK}/case${index}/grid)
  # One header in each room, and the probe.
  file(WRITE ${grid}/layout/blockgeometry.h "#pragma once\n")
  file(WRITE ${grid}/gestures/blockdragcontroller.h "#pragma once\n")
  file(WRITE ${grid}/blocks/eventview.h "#pragma once\n")
  file(WRITE ${grid}/pane/daysgrid.h "#pragma once\n")
  file(WRITE ${grid}/${room}/probe.cpp "#include \"${path}\"\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DGRID=${grid} -P ${CHECK} RESULT_VARIABLE result ERROR_VARIABLE said)
  if(result EQUAL 0)
    set(outcome accepted)
  else()
    set(outcome refused)
    # A refusal names the file and its line.
    string(FIND "${said}" "${room}/probe.cpp: #include \"${path}\"" named)
    if(named EQUAL -1)
      list(APPEND failures "${case}: the refusal does not name the line:\n${said}")
    endif()
  endif()
  if(NOT outcome STREQUAL expected)
    list(APPEND failures "${case}: ${outcome}\n${said}")
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
