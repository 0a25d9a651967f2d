mogu_add_test(tst_profile SOURCES settings/tst_profile.cpp LIBS mogu_settings)
mogu_add_test(tst_codepage SOURCES settings/tst_codepage.cpp LIBS mogu_settings)
mogu_add_test(tst_textnum SOURCES settings/tst_textnum.cpp LIBS mogu_settings)
mogu_add_test(tst_tables SOURCES settings/tst_tables.cpp LIBS mogu_settings)
