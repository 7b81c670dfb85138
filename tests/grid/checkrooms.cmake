# The grid's rooms in one order: no file of a room includes a header of a room above it, nor
# of a layer above the grid. The include directories already refuse a plain `#include "x.h"`
# of a higher room or layer; this also catches a path written out ("../pane/x.h",
# "../../window/mainview.h"), which they let through.
#   cmake -DGRID=<source>/Velmarine/grid -P checkrooms.cmake
set(rooms layout gestures blocks pane) # from the bottom up
set(layersAbove window)                # the layers that build on the grid

set(bad)
list(LENGTH rooms count)
math(EXPR last "${count} - 1")
foreach(rank RANGE ${last})
  list(GET rooms ${rank} room)
  # The rooms above this one, and the names of their headers.
  set(above)
  set(aboveHeaders)
  if(rank LESS last)
    math(EXPR next "${rank} + 1")
    foreach(upper RANGE ${next} ${last})
      list(GET rooms ${upper} name)
      list(APPEND above ${name})
      file(GLOB headers RELATIVE ${GRID}/${name} ${GRID}/${name}/*.h)
      list(APPEND aboveHeaders ${headers})
    endforeach()
  endif()
  file(GLOB sources ${GRID}/${room}/*.cpp ${GRID}/${room}/*.h)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]+[\">]")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">].*$" "\\1" path "${line}")
      get_filename_component(name ${path} NAME)
      set(wrong FALSE)
      if(path MATCHES "/")
        # A path written out: wrong when it names a room above this one or a layer above the grid.
        foreach(upper IN LISTS above layersAbove)
          if(path MATCHES "(^|/)${upper}/")
            set(wrong TRUE)
          endif()
        endforeach()
      elseif(NOT EXISTS ${GRID}/${room}/${name})
        list(FIND aboveHeaders ${name} found)
        if(found GREATER -1)
          set(wrong TRUE)
        endif()
      endif()
      if(wrong)
        file(RELATIVE_PATH shown ${GRID} ${source})
        list(APPEND bad "${shown}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(bad)
  list(JOIN bad "\n  " text)
  list(JOIN rooms " <- " order)
  message(FATAL_ERROR "includes that point up the grid's rooms (${order}) or out of the grid to a layer above "
                      "it (${layersAbove}):\n  ${text}")
endif()
