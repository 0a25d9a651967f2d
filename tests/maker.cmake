if(TARGET mogu_maker)
    foreach(part IN ITEMS wizard file open preview)
        mogu_add_test(tst_maker_${part} SOURCES maker/tst_maker_${part}.cpp support/controls.h support/fakes.h
                      support/drag.h support/drop.h support/wizard.h LIBS mogu_maker)
    endforeach()
    # Presses a page's close box as the window system does.
    target_link_libraries(tst_maker_wizard PRIVATE Qt6::GuiPrivate)
    mogu_add_test(tst_page_table SOURCES maker/tst_page_table.cpp LIBS mogu_maker)
    # A page the page table lacks, named as a button's target (in the
    # compiler's own words for a name the enumeration lacks) or by its design
    # name, does not compile.
    mogu_add_compile_fail_test(unknown_target_does_not_compile maker/unknown_page.cpp UNKNOWN_TARGET
                               "From2[^ ]* is not a member of [^ ]*maker::PageId"
                               "no member named [^ ]*From2[^ ]* in [^ ]*maker::PageId")
    mogu_add_compile_fail_test(unknown_page_does_not_compile maker/unknown_page.cpp UNKNOWN_PAGE "no such page ")
    # A game the maker writes is opened on the launcher's board.
    if(TARGET mogu_launcher)
        target_link_libraries(tst_maker_file PRIVATE mogu_launcher)
        target_link_libraries(tst_maker_preview PRIVATE mogu_launcher)
        target_link_libraries(tst_maker_open PRIVATE mogu_launcher)
    endif()
    target_link_libraries(tst_maker_file PRIVATE mogu_test_settings)
    # The made file is compared with the kit's sample game.
    add_dependencies(tst_maker_file mogu_kit_files)
    add_dependencies(tst_maker_open mogu_kit_files)
endif()
