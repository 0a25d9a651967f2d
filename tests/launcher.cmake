if(TARGET mogu_scorestore)
    mogu_add_test(tst_scorestore SOURCES launcher/tst_scorestore.cpp LIBS mogu_scorestore)
endif()
if(TARGET mogu_launcher)
    foreach(part IN ITEMS load round best about hostile close drop export)
        mogu_add_test(tst_launcher_${part} SOURCES launcher/tst_launcher_${part}.cpp support/fakes.h support/drop.h
                      LIBS mogu_launcher)
    endforeach()
    # Presses the close box as the window system does.
    target_link_libraries(tst_launcher_close PRIVATE Qt6::GuiPrivate)
endif()
