# Writes a tree with one breach of each kind beside includes that are allowed, runs the layer
# checker over it, and fails unless the checker fails naming every breach. The tree is written
# here rather than kept in the sources, where its breaches would be taken for real ones.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${TREE}")
file(WRITE "${TREE}/toolkit/core/Upward.h" "#pragma once\n\n#include \"editor/Form1.h\"\n")
file(WRITE "${TREE}/components/Beside.cpp" "#include \"service/DBxServc.h\"\n")
file(WRITE "${TREE}/editor/Client.cpp"
     "#include \"engine/client/FbStatement.h\"\n#include \"engine/session/Database.h\"\n"
     "#include \"toolkit/core/Object.h\"\n")
file(WRITE "${TREE}/engine/data/Public.h" "#pragma once\n\n#include <ibase.h>\n")
file(WRITE "${TREE}/service/Widget.cpp" "#include <QWidget>\n")
file(WRITE "${TREE}/privileges/Painted.cpp" "#include <QString>\n#include <QtGui/QColor>\n")

execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${TREE} -P ${CHECKER}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "The checker passed a tree that breaks the rule:\n${output}")
endif()
set(expected
    "toolkit/core/Upward.h: includes editor/Form1.h, but toolkit knows only toolkit"
    "components/Beside.cpp: includes service/DBxServc.h, but components knows only components, toolkit"
    "editor/Client.cpp: includes engine/client/FbStatement.h, which only the engine may use"
    "engine/data/Public.h: includes ibase.h in a header outside engine/client"
    "service/Widget.cpp: includes QWidget, but service knows no Qt"
    "privileges/Painted.cpp: includes QtGui/QColor, but privileges knows Qt Core only"
    "The layer rule is broken in 6 place(s).")
foreach(line IN LISTS expected)
  string(FIND "${output}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "The checker did not report \"${line}\":\n${output}")
  endif()
endforeach()
