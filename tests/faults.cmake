# Faults from outside: a writer killed mid-write, a full disk, a read-only
# folder, damaged pictures and settings files that are no settings files.
if(TARGET mogu_settings)
    mogu_add_test(tst_faults_crash SOURCES faults/tst_faults_crash.cpp faults/support.h LIBS mogu_test_settings)
    mogu_add_test(tst_faults_disk SOURCES faults/tst_faults_disk.cpp faults/support.h LIBS mogu_test_settings)
endif()
if(TARGET mogu_maker)
    mogu_add_test(tst_faults_maker SOURCES faults/tst_faults_maker.cpp faults/support.h support/controls.h
                  support/fakes.h support/wizard.h LIBS mogu_maker mogu_test_settings)
endif()
if(TARGET mogu_ui)
    find_package(ZLIB REQUIRED)
    mogu_add_test(tst_faults_pictures SOURCES faults/tst_faults_pictures.cpp faults/support.h support/pngwork.h
                  LIBS mogu_ui ZLIB::ZLIB)
endif()
if(TARGET mogu_launcher)
    mogu_add_test(tst_faults_settings SOURCES faults/tst_faults_settings.cpp faults/support.h support/fakes.h LIBS mogu_launcher)
endif()
