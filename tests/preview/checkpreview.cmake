# Runs the preview for one fixture at 1000 × 700 and checks that a PNG of that size came out.
file(REMOVE ${PNG})
execute_process(COMMAND ${PREVIEW} --fixture ${FIXTURE} --size 1000x700 --out ${PNG}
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
if(NOT w STREQUAL "000003e8" OR NOT h STREQUAL "000002bc")
  message(FATAL_ERROR "PNG is not 1000x700: ${w} ${h}")
endif()
