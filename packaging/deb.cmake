# A Debian package of the kit, made by CPack from the install rules:
#   cmake --build build --target package   (or scripts/package.sh)
# Everything the install rules put under the prefix lands in the package, so a
# file that gains an install rule is packaged with no change here.
include(GNUInstallDirs)

set(MOGU_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/mogukit)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
file(READ ${CMAKE_BINARY_DIR}/packaging/changelog mogu_changelog)
mogu_compress(${CMAKE_BINARY_DIR}/packaging/changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_target(mogu_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${MOGU_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mogukit)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The mogukit developers")
set(CPACK_PACKAGE_CONTACT "mogukit developers <packages@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "make and play whack-a-mole games")
set(CPACK_PACKAGE_DESCRIPTION "A small kit for whack-a-mole games with a Japanese user interface.
Pyokora plays a game file: a mole pops up in one of five holes at the game's
speed, and each hit scores. Pokorin, a wizard of small pages, makes such game
files with your own pictures, colours, points, round length, title, mole speed
and hole positions, which can be dragged into place in its preview.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Installed under /usr, the commands are in /usr/games (desktop/CMakeLists.txt).
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries from dpkg-shlibdeps; what is loaded by name at run time is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-monapo")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
# The package's files have the modes Debian gives them, whatever the modes of
# the source's files and the umask of the build, and one date: two builds of
# one commit give the same package, byte for byte.
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/repack.cmake)
string(REGEX MATCH "\n -- [^\n]*>  ([^\n]+)" mogu_signature "${mogu_changelog}")
execute_process(COMMAND date --date "${CMAKE_MATCH_1}" +%s OUTPUT_VARIABLE MOGU_CHANGELOG_DATE
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/date.cmake.in ${CMAKE_BINARY_DIR}/packaging/date.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/packaging/date.cmake)
include(CPack)
