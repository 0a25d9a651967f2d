// The rule table's WebAssembly build (web/core/ruletable.cpp) run through the
// page's own loader, as the page's script has it, so its numbers are read
// and written by node's conversions, which are the browser's; prints the
// table's lines.
// usage: node ruletable.js CORE_SCRIPT TABLE_WASM
'use strict';
const fs = require('fs');
const vm = require('vm');

const [script, table] = process.argv.slice(2);
const context = vm.createContext({ TextEncoder, TextDecoder, WebAssembly, atob, Uint8Array });
vm.runInContext(fs.readFileSync(script, 'utf8') + '\nthis.moguInstance = moguInstance;', context);
const lines = [];
let text = null;
const calls = { line: (at, length) => lines.push(text(at, length)) };
context.moguInstance(calls, fs.readFileSync(table)).then((instance) => {
    text = instance.text;
    instance.core.mogu_table();
    process.stdout.write(lines.join('\n') + '\n');
}, (error) => {
    process.stderr.write(String(error) + '\n');
    process.exit(1);
});
