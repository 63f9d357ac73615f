# SPDX-License-Identifier: MIT
# gvdecor_set_warnings(<target>): the project's own warning level, errors with GVDECOR_WERROR.
function(gvdecor_set_warnings target)
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
                               $<$<BOOL:${GVDECOR_WERROR}>:-Werror>)
    elseif(MSVC)
        target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${GVDECOR_WERROR}>:/WX>)
    endif()
endfunction()
