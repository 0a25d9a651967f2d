# The plain core of the settings, which needs nothing but the C++ library
# (the colour codes, the key table, the text numbers): for the native library
# (settings/CMakeLists.txt) and the web page's WebAssembly build
# (web/core/CMakeLists.txt) alike.
set(MOGU_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/colours.cpp
    ${CMAKE_CURRENT_LIST_DIR}/keys.cpp
    ${CMAKE_CURRENT_LIST_DIR}/textnum.cpp
)
