# The rules both front ends play by, GUI-less: plain C++ under QtTest.
foreach(rule IN ITEMS boardrules game round roundclock keypress)
    mogu_add_test(tst_${rule} SOURCES rules/tst_${rule}.cpp LIBS mogu_rules)
endforeach()
