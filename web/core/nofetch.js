// The WebAssembly is inside this script, so it is decoded here and never
// fetched: the page it runs in allows no request at all.
var fetch;
