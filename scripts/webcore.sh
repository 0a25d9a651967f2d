# Shared by the scripts that configure build trees of their own (sanitizers,
# fuzzers, benchmarks): the WebAssembly of the web page's rules is the same in
# every tree, so a tree takes the main build's when it has one, and builds
# its own otherwise. Sets web_core, the CMake option to pass.
web_core=()
if [ -f "$root/build/webcore/mogu_core.wasm.b64" ] && [ -f "$root/build/webcore/mogu_ruletable.wasm" ]; then
    web_core=(-DMOGU_WEB_CORE_DIR="$root/build/webcore")
fi
