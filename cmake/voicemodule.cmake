# SPDX-License-Identifier: GPL-3.0-or-later
# contalesto_voice_beside(target): a copy of the voice module (character/speech/) next to a
# program of the build tree, where the program looks when the module is not installed.
function(contalesto_voice_beside target)
    add_dependencies(${target} contalesto-voice)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:contalesto-voice>
                $<TARGET_FILE_DIR:${target}>
        VERBATIM)
endfunction()
