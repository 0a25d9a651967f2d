# What ./run.sh installs is what the programs' build uses; and the check tells
# when it is not, naming the package.
add_test(NAME run_packages COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/setup/check_run_packages.sh)
add_test(NAME run_packages_names_what_is_missing
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/setup/check_run_packages.sh --without emscripten)
set_tests_properties(run_packages_names_what_is_missing PROPERTIES PASS_REGULAR_EXPRESSION "\n  emscripten: /usr/bin/emcmake\n")
