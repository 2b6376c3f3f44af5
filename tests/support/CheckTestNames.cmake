# Fails when a test's name shows a parameter's value (raw bytes, pointers) or only its index: every
# parameterised test must be named after its case, so that "ctest -R" can pick it.
#   cmake -DBUILD_DIR=<build folder> -P CheckTestNames.cmake
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${BUILD_DIR} -N
                OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ctest -N failed")
endif()
string(REGEX MATCHALL "Test +#[0-9]+: [^\n]*(GetParam|TypeParam|/[0-9]+\n)[^\n]*" unreadable "${listing}")
if(unreadable)
  string(REPLACE ";" "\n" unreadable "${unreadable}")
  message(FATAL_ERROR "Tests without readable names:\n${unreadable}")
endif()
