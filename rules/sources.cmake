# The rules' sources, for the native library (rules/CMakeLists.txt) and the
# web page's WebAssembly build (web/core/CMakeLists.txt) alike.
set(MOGU_RULES_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/board.cpp
    ${CMAKE_CURRENT_LIST_DIR}/game.cpp
    ${CMAKE_CURRENT_LIST_DIR}/keypress.cpp
    ${CMAKE_CURRENT_LIST_DIR}/round.cpp
    ${CMAKE_CURRENT_LIST_DIR}/roundclock.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scores.cpp
)
