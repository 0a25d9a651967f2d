if(TARGET mogu_icons)
    add_test(NAME install_check COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/desktop/check_install.sh ${CMAKE_BINARY_DIR})
    set_tests_properties(install_check PROPERTIES LABELS e2e TIMEOUT 120)
endif()
