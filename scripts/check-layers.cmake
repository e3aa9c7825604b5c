# The layer rule: a file includes headers of its own layer and of the layers below it, never of
# one above it or beside it. Also: only the engine speaks to the Firebird client (ibase.h in no
# header outside engine/client, and engine/client reached from nowhere else), and neither the
# engine nor the service knows Qt; the text helpers and the privilege model know Qt Core only
# (their libraries link nothing else, so a widget header fails their build as well). Prints every
# breach and fails when there is one.
#
#   cmake -DSOURCE_DIR=<the src folder> -P scripts/check-layers.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR OR NOT IS_DIRECTORY "${SOURCE_DIR}")
  message(FATAL_ERROR "check-layers: SOURCE_DIR must name the src folder")
endif()

# Each layer with the layers it may include, its own first.
set(knows_text text)
set(knows_toolkit toolkit text)
set(knows_engine engine)
set(knows_service service engine)
set(knows_privileges privileges service engine text)
set(knows_components components toolkit text)
set(knows_editor editor privileges components service engine toolkit text)
set(knows_app app editor privileges components service engine toolkit text)
set(layers text toolkit engine service privileges components editor app)
set(without_qt engine service)
# These build on Qt Core alone: no widget, no painting.
set(core_qt_only text privileges)

set(breaches "")
file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
list(SORT files)
foreach(file IN LISTS files)
  if(NOT file MATCHES "/")
    continue() # nothing of a layer lies at the top
  endif()
  string(REGEX MATCH "^[^/]+" layer "${file}")
  if(NOT layer IN_LIST layers)
    list(APPEND breaches "${file}: ${layer} is no layer the rule knows")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${file}" includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    if(line MATCHES "include[ \t]*\"([^/\"]+)/([^\"]*)\"")
      set(used "${CMAKE_MATCH_1}")
      set(path "${CMAKE_MATCH_1}/${CMAKE_MATCH_2}")
      if(used IN_LIST layers AND NOT used IN_LIST knows_${layer})
        string(REPLACE ";" ", " known "${knows_${layer}}")
        list(APPEND breaches "${file}: includes ${path}, but ${layer} knows only ${known}")
      elseif(path MATCHES "^engine/client/" AND NOT layer STREQUAL "engine")
        list(APPEND breaches "${file}: includes ${path}, which only the engine may use")
      endif()
    elseif(line MATCHES "include[ \t]*<ibase\\.h>")
      if(NOT layer STREQUAL "engine")
        list(APPEND breaches "${file}: includes ibase.h, which only the engine may use")
      elseif(file MATCHES "\\.h$" AND NOT file MATCHES "^engine/client/")
        list(APPEND breaches "${file}: includes ibase.h in a header outside engine/client")
      endif()
    elseif(line MATCHES "include[ \t]*<(Q[A-Za-z]+)>" AND layer IN_LIST without_qt)
      list(APPEND breaches "${file}: includes ${CMAKE_MATCH_1}, but ${layer} knows no Qt")
    elseif(line MATCHES "include[ \t]*<(Qt(Widgets|Gui)/[^>]*)>" AND layer IN_LIST core_qt_only)
      list(APPEND breaches "${file}: includes ${CMAKE_MATCH_1}, but ${layer} knows Qt Core only")
    endif()
  endforeach()
endforeach()

if(breaches)
  list(LENGTH breaches count)
  foreach(breach IN LISTS breaches)
    message("${breach}")
  endforeach()
  message("The layer rule is broken in ${count} place(s).")
  message(FATAL_ERROR "layer rule broken")
endif()
message(STATUS "The layer rule holds.")
