# The real programs driven in a private X server; screenshots of every step
# land in artefacts/e2e/<script>/.
if(TARGET pyokora AND TARGET pokorin)
    foreach(script make_and_play wrong_file command_line window_manager)
        add_test(NAME e2e_${script}
                 COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/e2e/${script}.sh ${MOGU_KIT_DIR}
                         ${CMAKE_BINARY_DIR}/artefacts/e2e/${script})
        set_tests_properties(e2e_${script} PROPERTIES LABELS e2e TIMEOUT 120)
    endforeach()
endif()
