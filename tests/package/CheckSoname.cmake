# SPDX-License-Identifier: MIT
# cmake -DOBJDUMP=<objdump> -DLIBRARY=<installed library> -DEXPECTED=<soname> -P CheckSoname.cmake
# The soname written into the installed library, and the link named after it beside it.
cmake_minimum_required(VERSION 3.16)
execute_process(COMMAND ${OBJDUMP} -p ${LIBRARY}
    OUTPUT_VARIABLE headers RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -p ${LIBRARY} failed: ${result}")
endif()
string(REGEX MATCH "SONAME +([^\n ]+)" found "${headers}")
if(NOT CMAKE_MATCH_1 STREQUAL EXPECTED)
    message(FATAL_ERROR "${LIBRARY} has the soname '${CMAKE_MATCH_1}', not '${EXPECTED}'")
endif()
get_filename_component(dir ${LIBRARY} DIRECTORY)
if(NOT EXISTS ${dir}/${EXPECTED})
    message(FATAL_ERROR "no ${EXPECTED} beside ${LIBRARY}")
endif()
message(STATUS "soname ${EXPECTED}")
