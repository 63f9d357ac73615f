# SPDX-License-Identifier: MIT
# cmake -DPACKAGE=<gvdecor|gvdecor-qt6> -DPREFIX=<install prefix> -DLIBDIR=<lib dir in prefix>
#       -DQT_MAJOR=<5|6> -DCOMPILER=<c++> -DFLAGS=<cxx flags> -DSOURCE=<main.cpp>
#       -DOUTPUT=<executable> -P PkgConfigConsumer.cmake
# Compiles the consumer with nothing but `pkg-config --cflags --libs` and runs it.
cmake_minimum_required(VERSION 3.16)
find_program(PKG_CONFIG NAMES pkg-config pkgconf REQUIRED)
set(ENV{PKG_CONFIG_PATH} "${PREFIX}/${LIBDIR}/pkgconfig")

function(pkg_config out)
    execute_process(COMMAND ${PKG_CONFIG} ${ARGN} ${PACKAGE}
        OUTPUT_VARIABLE output ERROR_VARIABLE error RESULT_VARIABLE result
        OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "pkg-config ${ARGN} ${PACKAGE} failed: ${error}")
    endif()
    set(${out} "${output}" PARENT_SCOPE)
endfunction()

pkg_config(package_flags --cflags --libs)
pkg_config(libdir --variable=libdir)
message(STATUS "pkg-config --cflags --libs ${PACKAGE}: ${package_flags}")
separate_arguments(package_flags UNIX_COMMAND "${package_flags}")
separate_arguments(flags UNIX_COMMAND "${FLAGS}")
# Qt's headers refuse code that is not position independent.
execute_process(
    COMMAND ${COMPILER} -std=c++17 -fPIC ${flags} -DGVDECOR_EXPECTED_QT_MAJOR=${QT_MAJOR}
            ${SOURCE} -o ${OUTPUT} ${package_flags} -Wl,-rpath,${libdir}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the consumer does not build with pkg-config's flags for ${PACKAGE}")
endif()
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND ${OUTPUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the pkg-config consumer of ${PACKAGE} failed: ${result}")
endif()
