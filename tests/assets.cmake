if(TARGET mogu_assets)
    mogu_add_test(tst_assets SOURCES assets/tst_assets.cpp LIBS mogu_assets mogu_test_settings Qt6::Gui)
    # The test reads the files the build writes into the kit folder.
    add_dependencies(tst_assets mogu_kit_files)
endif()
