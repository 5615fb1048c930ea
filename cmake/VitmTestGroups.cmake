# Registers the cases of one GoogleTest program in CTest, run after the program is built:
#   cmake -D PROGRAM=... -D OUTPUT=... -D GROUP_SIZE=n -D WORKING_DIRECTORY=... -P VitmTestGroups.cmake
# A CTest test runs up to GROUP_SIZE cases of one suite in one process: starting a test program
# (the dynamic loader, Qt's platform plugin and fonts, the test environment's folders) costs more
# than most of its cases, and a program started once a case spent more than half of the suite's
# CPU there. A suite of at most GROUP_SIZE cases is one test named after the suite; a longer
# one is split as evenly as it goes into "Suite#1", "Suite#2", ... With GROUP_SIZE 1 every case
# is a test of its own, named "Suite.Case".

foreach(variable PROGRAM OUTPUT GROUP_SIZE WORKING_DIRECTORY)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "VitmTestGroups.cmake needs -D ${variable}=...")
  endif()
endforeach()

execute_process(COMMAND "${CMAKE_COMMAND}" -E env QT_QPA_PLATFORM=offscreen "${PROGRAM}" --gtest_list_tests
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} could not list its tests (${result}):\n${listing}${errors}")
endif()

# The listing names a suite flush left ("Suite." or "Suite.  # TypeParam = ...") and its cases
# indented below it ("  Case" or "  Case  # GetParam() = ...").
set(suites)
string(REGEX MATCHALL "[^\n]+" lines "${listing}")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(cases_${suite})
  elseif(line MATCHES "^  ([^ ]+)" AND DEFINED suite)
    list(APPEND cases_${suite} "${CMAKE_MATCH_1}")
  endif()
endforeach()
if(NOT suites)
  message(FATAL_ERROR "${PROGRAM} listed no tests:\n${listing}")
endif()

set(script "")
macro(add_group name filter)
  string(APPEND script
         "add_test([==[${name}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${filter}]==])\n"
         "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==]"
         " ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT 300)\n")
endmacro()

foreach(suite IN LISTS suites)
  list(LENGTH cases_${suite} count)
  if(GROUP_SIZE LESS_EQUAL 1)
    foreach(case IN LISTS cases_${suite})
      add_group("${suite}.${case}" "${suite}.${case}")
    endforeach()
  elseif(count LESS_EQUAL GROUP_SIZE)
    add_group("${suite}" "${suite}.*")
  else()
    # Split evenly: case i of n goes to group i * groups / n.
    math(EXPR groups "(${count} + ${GROUP_SIZE} - 1) / ${GROUP_SIZE}")
    set(index 0)
    set(current 0)
    set(filter "")
    foreach(case IN LISTS cases_${suite})
      math(EXPR group "${index} * ${groups} / ${count}")
      if(NOT group EQUAL current)
        math(EXPR number "${current} + 1")
        add_group("${suite}#${number}" "${filter}")
        set(current ${group})
        set(filter "")
      endif()
      if(filter)
        string(APPEND filter ":")
      endif()
      string(APPEND filter "${suite}.${case}")
      math(EXPR index "${index} + 1")
    endforeach()
    math(EXPR number "${current} + 1")
    add_group("${suite}#${number}" "${filter}")
  endif()
endforeach()

file(WRITE "${OUTPUT}" "${script}")
