# A shipped library exports exactly the names its list gives, no more and no
# fewer: cmake -DLIB=<library file> -DMAP=<export list> -DNM=<nm> -P exports_test.cmake
file(READ ${MAP} map)
string(REGEX REPLACE "/\\*.*\\*/" "" map "${map}")               # the comment
string(REGEX MATCH "global:(.*)local:" listed "${map}")
set(listed "${CMAKE_MATCH_1}")
set(quoted)
if(listed MATCHES "extern \"C\\+\\+\" *{([^}]*)}")                 # C++ names, quoted
  string(REGEX MATCHALL "\"[^\"]+\"" quoted "${CMAKE_MATCH_1}")
endif()
string(REGEX REPLACE "extern \"C\\+\\+\" *{[^}]*}" "" plain "${listed}")
string(REGEX MATCHALL "[A-Za-z_][A-Za-z_0-9]*" plain "${plain}")  # C names
set(want)
foreach(name ${quoted} ${plain})
  string(REPLACE "\"" "" name "${name}")
  list(APPEND want "${name}")
endforeach()

execute_process(COMMAND ${NM} -D --defined-only -C --format=posix ${LIB}
                OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${LIB}")
endif()
string(REPLACE ";" "\\;" out "${out}")
string(REPLACE "\n" ";" lines "${out}")
set(have)
foreach(line ${lines})
  # posix format: "<name> <type> <value> [<size>]"; names may hold spaces
  if(line MATCHES "^(.+) [A-Za-z] [0-9a-f]+( [0-9a-f]+)?$")
    list(APPEND have "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(SORT want)
list(SORT have)
if(NOT want STREQUAL have)
  set(extra ${have})
  list(REMOVE_ITEM extra ${want})
  set(missing ${want})
  list(REMOVE_ITEM missing ${have})
  list(JOIN extra "\n  " extra)
  list(JOIN missing "\n  " missing)
  message(FATAL_ERROR "${LIB} does not export what ${MAP} lists\n"
                      "exported but not listed:\n  ${extra}\nlisted but not exported:\n  ${missing}")
endif()
list(LENGTH have n)
message(STATUS "${LIB}: the ${n} listed names and nothing else")
