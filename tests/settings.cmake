mogu_add_test(tst_profile SOURCES settings/tst_profile.cpp LIBS mogu_test_settings)
mogu_add_test(tst_codepage SOURCES settings/tst_codepage.cpp LIBS mogu_test_settings)
mogu_add_test(tst_textnum SOURCES settings/tst_textnum.cpp LIBS mogu_settings)
mogu_add_test(tst_tables SOURCES settings/tst_tables.cpp LIBS mogu_settings)
# A key or colour literal that names nothing in its table does not compile.
foreach(table IN ITEMS key colour)
    string(TOUPPER ${table} macro)
    add_test(NAME unknown_${table}_does_not_compile
             COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only -I${PROJECT_SOURCE_DIR}
                     "-DMOGU_VERSION=\"${PROJECT_VERSION}\"" -DUNKNOWN_${macro}
                     ${CMAKE_CURRENT_SOURCE_DIR}/settings/unknown_names.cpp)
    set_tests_properties(unknown_${table}_does_not_compile PROPERTIES
                         PASS_REGULAR_EXPRESSION "no such ${table} ")
endforeach()
