# Every window of both programs: captions, text boxes, window buttons, the open dialog.
if(TARGET mogu_launcher AND TARGET mogu_maker)
    mogu_add_test(tst_windows SOURCES windows/tst_windows.cpp support/fakes.h
                  LIBS mogu_launcher mogu_maker)
    # A desktop in English: the toolkit's own texts must read Japanese all the same.
    set_property(TEST tst_windows APPEND PROPERTY ENVIRONMENT LC_ALL=en_GB.UTF-8)
endif()
