# Run at install time: makes the launcher the default program for game files
# in the applications folder's mimeapps.list. The maker takes game files too,
# and desktops without a default pick the program whose file sorts first,
# which is the maker's. A list already there keeps every line it has, and an
# entry for the type that it holds is left alone. Under /usr, where the
# Debian package installs, other packages own the applications folder's
# list, so the default goes into the system-wide one in /etc/xdg, which
# desktops read before it.
if(CMAKE_INSTALL_PREFIX MATCHES "^/usr/*$")
    set(list "$ENV{DESTDIR}/etc/xdg/mimeapps.list")
else()
    set(list "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${MOGU_APPLICATIONS_DIR}/mimeapps.list")
endif()
set(entry "application/x-mogu-game=pyokora.desktop;")
set(text "")
if(EXISTS "${list}")
    file(READ "${list}" text)
endif()
if(text MATCHES "(^|\n)[ \t]*application/x-mogu-game[ \t]*=")
    message(STATUS "Keeping: ${list} (it names a program for game files)")
    return()
endif()
string(FIND "${text}" "[Default Applications]\n" section)
if(section EQUAL -1)
    if(NOT text STREQUAL "" AND NOT text MATCHES "\n$")
        string(APPEND text "\n")
    endif()
    string(APPEND text "[Default Applications]\n${entry}\n")
else()
    string(LENGTH "[Default Applications]\n" header)
    math(EXPR after "${section} + ${header}")
    string(SUBSTRING "${text}" 0 ${after} head)
    string(SUBSTRING "${text}" ${after} -1 tail)
    set(text "${head}${entry}\n${tail}")
endif()
get_filename_component(folder "${list}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
file(WRITE "${list}" "${text}")
message(STATUS "Installing: ${list} (the launcher opens game files)")
