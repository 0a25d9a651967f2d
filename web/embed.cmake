# Writes the page's parts as C++ string literals into OUTPUT, the style
# written small as it goes in (its comments and the blanks around its
# punctuation left out; the scripts come written small by minify.js). The
# core's script is the loader with the WebAssembly's base64 in place of
# '@WASM@', also written to CORE_OUTPUT.
#   cmake -DOUTPUT=page.cpp -DCORE_OUTPUT=core.js -DHTML=… -DSTYLE=… -DLOADER=… -DWASM=… -DPLAYER=… -P embed.cmake
# A part that could end its own literal or its element is refused.
cmake_policy(VERSION 3.22)

function(small_style text out)
    string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" text "${text}")
    string(REGEX REPLACE "[ \t\n]+" " " text "${text}")
    string(REGEX REPLACE " *([{};:,>*/]) *" "\\1" text "${text}")
    string(REPLACE ";}" "}" text "${text}")
    string(STRIP "${text}" text)
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

file(READ "${HTML}" html)
# The policy is filled in last, from the hashes of what the places after it hold.
string(FIND "${html}" "{{" first)
string(FIND "${html}" "{{csp}}" policy)
if(NOT first EQUAL policy)
    message(FATAL_ERROR "${HTML}: the first place must be {{csp}}")
endif()
file(READ "${STYLE}" style)
file(READ "${PLAYER}" player)
file(READ "${LOADER}" loader)
file(READ "${WASM}" wasm)
small_style("${style}" style)
string(STRIP "${player}" player)
string(STRIP "${loader}" loader)
string(STRIP "${wasm}" wasm)
string(REPLACE "@WASM@" "${wasm}" core "${loader}")
file(WRITE "${CORE_OUTPUT}.new" "${core}\n")
file(COPY_FILE "${CORE_OUTPUT}.new" "${CORE_OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${CORE_OUTPUT}.new")

set(source "// Generated from web/page and the WebAssembly core; do not edit.\n")
string(APPEND source "#include \"web/pagetemplate.h\"\n\nnamespace web {\n")
foreach(part html style core player)
    # The page itself holds its elements; what goes inside one must not end it.
    set(forbidden ")mogu\"")
    if(NOT part STREQUAL "html")
        list(APPEND forbidden "</script" "</style" "<!--")
    endif()
    foreach(sequence IN LISTS forbidden)
        string(FIND "${${part}}" "${sequence}" at)
        if(NOT at EQUAL -1)
            message(FATAL_ERROR "the page's ${part} holds ${sequence}, which cannot go into the page as it stands")
        endif()
    endforeach()
    string(SUBSTRING "${part}" 0 1 first)
    string(SUBSTRING "${part}" 1 -1 rest)
    string(TOUPPER "${first}" first)
    string(APPEND source "extern const std::string_view kPage${first}${rest} = R\"mogu(${${part}})mogu\";\n")
endforeach()
string(APPEND source "} // namespace web\n")
file(WRITE "${OUTPUT}.new" "${source}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
