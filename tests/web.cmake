# The web page a game is exported as: the rules' native and WebAssembly builds
# side by side, the export from a shell, and exported pages played in a real
# browser (headless Chromium through chromedriver).
if(TARGET mogu_webexport)
    add_executable(web_ruletable ${PROJECT_SOURCE_DIR}/web/core/ruletable.cpp
                                 ${PROJECT_SOURCE_DIR}/web/core/bindings.cpp)
    target_link_libraries(web_ruletable PRIVATE mogu_rules)
    add_dependencies(web_ruletable mogu_webcore)
    add_test(NAME web_core_agrees
             COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/web/core_agrees.sh $<TARGET_FILE:web_ruletable>
                     ${MOGU_PAGE_CORE} ${MOGU_WEB_CORE_OUTPUT}/mogu_ruletable.wasm)
    set_tests_properties(web_core_agrees PROPERTIES SKIP_RETURN_CODE 77)

    mogu_add_test(tst_webpage SOURCES web/tst_webpage.cpp LIBS mogu_webexport)

    add_test(NAME web_export_command COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/web/export_command.sh ${MOGU_KIT_DIR})

    add_test(NAME web_browser
             COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/web/browser.sh ${MOGU_KIT_DIR} ${CMAKE_BINARY_DIR}/artefacts/web)
    set_tests_properties(web_browser PROPERTIES SKIP_RETURN_CODE 77 LABELS e2e TIMEOUT 300)
endif()
