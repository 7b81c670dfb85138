# Runs the preview for one fixture and checks that a PNG of the expected size came out: the
# week pane at 1000 × 700, or with EDITOR_MODE and SPRINT the editor's sheet on that sprint,
# WIDTH pixels wide (any height).
file(REMOVE ${PNG})
if(DEFINED EDITOR_MODE)
  set(VIEW_ARGS --view editor --sprint ${SPRINT} --mode ${EDITOR_MODE})
else()
  set(VIEW_ARGS --size 1000x700)
  set(WIDTH 1000)
  set(HEIGHT 700)
endif()
execute_process(COMMAND ${PREVIEW} --fixture ${FIXTURE} ${VIEW_ARGS} --out ${PNG}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "velmarine-preview failed: ${result}")
endif()
if(NOT EXISTS ${PNG})
  message(FATAL_ERROR "no PNG written")
endif()
# Width and height are the big-endian words at bytes 16 and 20 of the PNG header.
file(READ ${PNG} header LIMIT 24 HEX)
string(SUBSTRING "${header}" 32 8 w)
string(SUBSTRING "${header}" 40 8 h)
math(EXPR w "0x${w}")
math(EXPR h "0x${h}")
if(NOT w EQUAL WIDTH OR (DEFINED HEIGHT AND NOT h EQUAL HEIGHT))
  message(FATAL_ERROR "PNG is ${w}x${h}")
endif()
