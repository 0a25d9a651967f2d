# The programs' build uses nothing that packages.txt (what ./run.sh installs)
# does not bring; and a package left out of it is named.
add_test(NAME run_packages COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/setup/check_run_packages.sh)
add_test(NAME run_packages_names_what_is_missing
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/setup/check_run_packages.sh --without emscripten)
set_tests_properties(run_packages_names_what_is_missing PROPERTIES PASS_REGULAR_EXPRESSION "\n  emscripten: /usr/bin/emcmake\n")
