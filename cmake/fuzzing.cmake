# SPDX-License-Identifier: GPL-3.0-or-later
# contalesto_add_fuzzer(NAME SOURCE LIBS... [SEEDS DIR...]): a libFuzzer target when the tree
# is built with CONTALESTO_FUZZ (clang), and otherwise a replay of its committed corpus (the
# folder corpus/ beside SOURCE) as an ordinary test. SEEDS are further folders read as corpus,
# never written: the files the program ships, say, rather than copies of them in corpus/. With
# CONTALESTO_FUZZ the target "fuzzers" builds every libFuzzer target (./check uses it).
if(CONTALESTO_FUZZ)
    add_custom_target(fuzzers)
endif()

function(contalesto_add_fuzzer name source)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "SEEDS")
    set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/corpus ${arg_SEEDS})
    set(libs ${arg_UNPARSED_ARGUMENTS})
    if(CONTALESTO_FUZZ)
        add_executable(${name} ${source})
        target_link_libraries(${name} PRIVATE ${libs})
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
        add_dependencies(fuzzers ${name})
        # A bounded run from the corpus; new inputs go to a scratch folder so
        # the committed corpus only changes by hand.
        add_test(NAME ${name}
                 COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
                         $<TARGET_FILE:${name}> -max_total_time=${CONTALESTO_FUZZ_SECONDS}
                         -rss_limit_mb=2048 -timeout=10 -print_final_stats=1
                         ${CMAKE_CURRENT_BINARY_DIR}/${name}_new ${corpus})
        file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${name}_new)
        set_tests_properties(${name} PROPERTIES LABELS "fuzz;nosanitize")
    elseif(BUILD_TESTING)
        add_executable(${name}_replay ${source} ${PROJECT_SOURCE_DIR}/tests/support/fuzzreplay.cpp)
        target_link_libraries(${name}_replay PRIVATE ${libs})
        add_test(NAME ${name}_replay COMMAND ${name}_replay ${corpus})
    endif()
endfunction()
