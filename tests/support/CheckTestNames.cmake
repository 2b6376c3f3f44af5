# Fails when a test's name shows a parameter's value or only its index, or when a test program
# prints a parameter as raw bytes: every parameterised test is named after its case, so that
# "ctest -R" can pick it, and its failure messages name the case too.
#   cmake -DBUILD_DIR=<build folder> -P CheckTestNames.cmake
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${BUILD_DIR} -N
                OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ctest -N failed")
endif()
string(REPLACE ";" "," listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(unreadable "")
foreach(line IN LISTS lines)
  if(line MATCHES "Test +#[0-9]+: " AND line MATCHES "GetParam|TypeParam|/[0-9]+ *$")
    string(APPEND unreadable "${line}\n")
  endif()
endforeach()

set(ENV{QT_QPA_PLATFORM} offscreen)
file(GLOB programs ${BUILD_DIR}/bin/*_tests)
foreach(program IN LISTS programs)
  execute_process(COMMAND ${program} --gtest_list_tests OUTPUT_VARIABLE tests TIMEOUT 60)
  if(tests MATCHES "byte object")
    get_filename_component(name ${program} NAME)
    string(APPEND unreadable "${name} prints a parameter as raw bytes\n")
  endif()
endforeach()

if(unreadable)
  message(FATAL_ERROR "Tests without readable names:\n${unreadable}")
endif()
