if(TARGET mogu_maker)
    foreach(part IN ITEMS wizard file)
        mogu_add_test(tst_maker_${part} SOURCES maker/tst_maker_${part}.cpp support/fakes.h support/drag.h LIBS mogu_maker)
    endforeach()
    # Presses a page's close box as the window system does.
    target_link_libraries(tst_maker_wizard PRIVATE Qt6::GuiPrivate)
    # The made file is compared with the kit's sample game.
    add_dependencies(tst_maker_file mogu_kit_files)
endif()
