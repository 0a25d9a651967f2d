// Writes a script of ours small: its tokens as they stand, without comments
// or indentation, a blank only where two words would run together, and a
// line break where the source has one, unless the token before it closes a
// statement or the one after closes a block, so that no line is read apart
// from how it was written. Tokens are Debian's acorn's.
// usage: node minify.js IN OUT
'use strict';
const fs = require('fs');
const acorn = require('acorn');

const [input, output] = process.argv.slice(2);
const source = fs.readFileSync(input, 'utf8');
const word = /[\w$]/;
let out = '';
let last = null;
for (const token of acorn.tokenizer(source, { ecmaVersion: 2020 })) {
    const text = source.slice(token.start, token.end);
    if (last) {
        const between = source.slice(last.end, token.start);
        const ends = [';', '{', '}', ','].includes(source.slice(last.start, last.end));
        const startsLine = /^[([`+\-/]/.test(text);
        if (/[\n\r]/.test(between) && !(ends && !startsLine) && text !== '}')
            out += '\n';
        else if (word.test(out[out.length - 1]) && word.test(text[0]))
            out += ' ';
        else if (/[+\-]$/.test(out) && /^[+\-]/.test(text))
            out += ' ';
    }
    out += text;
    last = token;
}
fs.writeFileSync(output, out + '\n');
