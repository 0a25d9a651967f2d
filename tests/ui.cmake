# The door to game files, GUI-less: it links Qt Core and the settings core only.
if(TARGET mogu_gamefile)
    mogu_add_test(tst_gamefile SOURCES ui/tst_gamefile.cpp LIBS mogu_gamefile)
endif()
if(TARGET mogu_ui)
    mogu_add_test(tst_ui SOURCES ui/tst_ui.cpp support/fakes.h LIBS mogu_ui)

    mogu_add_test(tst_sound SOURCES ui/tst_sound.cpp support/fakes.h LIBS mogu_ui)
    target_compile_definitions(tst_sound PRIVATE MOGU_SOUND_MODULE="$<TARGET_FILE_NAME:mogu_sound>")
    add_dependencies(tst_sound mogu_sound)
endif()
if(TARGET pyokora AND TARGET pokorin AND TARGET mogu_sound)
    add_test(NAME check_programs
             COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/ui/check_programs.sh ${MOGU_KIT_DIR} $<TARGET_FILE_NAME:mogu_sound>)
endif()
if(TARGET mogu_launcher AND TARGET mogu_kit_files)
    mogu_add_test(tst_hidpi SOURCES ui/tst_hidpi.cpp support/fakes.h LIBS mogu_launcher)
    add_dependencies(tst_hidpi mogu_kit_files)
endif()
