# The scripted dialog service, one library for the tests and the benchmarks (which drive the
# window through it too); whichever of them is configured first defines it.
if(NOT TARGET scripteddialogs)
  add_library(scripteddialogs STATIC ${CMAKE_CURRENT_LIST_DIR}/ScriptedDialogs.cpp
                                     ${CMAKE_CURRENT_LIST_DIR}/ScriptedDialogs.h)
  target_include_directories(scripteddialogs PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
  target_link_libraries(scripteddialogs PUBLIC toolkit)
endif()
