# Faults from outside: a writer killed mid-write, a full disk, a read-only
# folder, damaged pictures and settings files that are no settings files.
if(TARGET mogu_settings)
    mogu_add_test(tst_faults_crash SOURCES faults/tst_faults_crash.cpp faults/support.h LIBS mogu_settings)
    mogu_add_test(tst_faults_disk SOURCES faults/tst_faults_disk.cpp faults/support.h LIBS mogu_settings)
endif()
