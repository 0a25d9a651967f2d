# The launcher's board as it stands right after start.
if(TARGET mogu_launcher)
    mogu_add_test(tst_board SOURCES board/tst_board.cpp support/fakes.h LIBS mogu_launcher)
endif()
