# Run by cpack once it has written the package. cpack packs the files with
# the modes the build and the umask gave them, and gives the archive's own
# members the umask's modes too; so the package is unpacked and packed again
# by dpkg-deb, with every folder and every file its owner may run 0755 and
# every other file 0644: whatever the modes of the source's files (0664 from
# `git archive`) and the umask, one commit gives one package, byte for byte
# (dpkg-deb dates the package by SOURCE_DATE_EPOCH, packaging/date.cmake.in).
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    set(tree "${package}.contents")
    file(REMOVE_RECURSE "${tree}")
    execute_process(COMMAND dpkg-deb --raw-extract "${package}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND find "${tree}" "(" -type d -o -type f -perm -u+x ")" -exec chmod 0755 {} +
                    COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND find "${tree}" -type f ! -perm -u+x -exec chmod 0644 {} +
                    COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND dpkg-deb --root-owner-group -Zgzip --build "${tree}" "${package}"
                    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE "${tree}")
endforeach()
