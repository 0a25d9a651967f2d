mogu_add_test(tst_profile SOURCES settings/tst_profile.cpp LIBS mogu_test_settings)
mogu_add_test(tst_codepage SOURCES settings/tst_codepage.cpp LIBS mogu_test_settings)
mogu_add_test(tst_textnum SOURCES settings/tst_textnum.cpp LIBS mogu_settings)
mogu_add_test(tst_tables SOURCES settings/tst_tables.cpp LIBS mogu_settings)
# A key or colour literal that names nothing in its table does not compile.
mogu_add_compile_fail_test(unknown_key_does_not_compile settings/unknown_names.cpp UNKNOWN_KEY "no such key ")
mogu_add_compile_fail_test(unknown_colour_does_not_compile settings/unknown_names.cpp UNKNOWN_COLOUR "no such colour ")
