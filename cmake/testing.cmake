# SPDX-License-Identifier: GPL-3.0-or-later
# contalesto_add_test(NAME [PROGRAM target] [LIBS libs...] [ARGS args...]
#                     [ENVIRONMENT VAR=value...] [LABELS labels...] [REAL_DISPLAY])
#
# A Qt Test program and its ctest entry NAME. The program PROGRAM (NAME unless given) is built
# from PROGRAM.cpp beside the calling CMakeLists.txt and linked with LIBS and Qt Test; a second
# test of the same PROGRAM (other ARGS) reuses it. Tests run on Qt's offscreen platform unless
# REAL_DISPLAY asks for the X display with a window manager that ./check provides; those run one
# at a time, since they share the one screen and its focus.
function(contalesto_add_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "REAL_DISPLAY" "PROGRAM"
                          "LIBS;ARGS;ENVIRONMENT;LABELS")
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "contalesto_add_test(${name}): unknown ${arg_UNPARSED_ARGUMENTS}")
    endif()
    set(program ${name})
    if(arg_PROGRAM)
        set(program ${arg_PROGRAM})
    endif()
    if(NOT TARGET ${program})
        add_executable(${program} ${program}.cpp)
        target_link_libraries(${program} PRIVATE ${arg_LIBS} Qt6::Test)
    endif()

    set(environment ${arg_ENVIRONMENT})
    set(args ${arg_ARGS})
    if(arg_REAL_DISPLAY)
        list(PREPEND args -platform xcb)
    else()
        list(PREPEND environment QT_QPA_PLATFORM=offscreen)
    endif()
    add_test(NAME ${name} COMMAND ${program} ${args})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}")
    if(arg_REAL_DISPLAY)
        set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
    endif()
    if(arg_LABELS)
        set_tests_properties(${name} PROPERTIES LABELS "${arg_LABELS}")
    endif()
endfunction()
