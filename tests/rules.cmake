# The rules both front ends play by, GUI-less: plain C++ under QtTest.
mogu_add_test(tst_boardrules SOURCES rules/tst_boardrules.cpp LIBS mogu_rules)
mogu_add_test(tst_round SOURCES rules/tst_round.cpp LIBS mogu_rules)
