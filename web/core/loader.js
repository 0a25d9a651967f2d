// The rules' WebAssembly (web/core), instantiated from its bytes here: the
// page allows no request, so nothing is fetched. The core takes texts only
// through its door (bindings.h), and this is the one place that fills it.
'use strict';

// `calls`: the functions the core calls to tell the page something (bindings.h).
function moguInstance(calls, bytes) {
    const encoder = new TextEncoder();
    const decoder = new TextDecoder();
    let heap = null;
    const text = (at, length) => decoder.decode(heap.subarray(at, at + length));
    // The browser's own number conversions, which the core's text numbers use.
    const env = Object.assign({
        number: (at, length) => Number(text(at, length)),
        exponential(value, at, room) {
            const written = value.toExponential(14);
            if (written.length > room)
                return 0;
            encoder.encodeInto(written, heap.subarray(at, at + room));
            return written.length;
        },
    }, calls);
    const stopped = () => { throw new Error('mogu core stopped'); };
    return WebAssembly.instantiate(bytes, { env, wasi_snapshot_preview1: { proc_exit: stopped } })
        .then(({ instance }) => {
            const core = instance.exports;
            heap = new Uint8Array(core.memory.buffer);
            core._initialize();
            const door = core.mogu_door();
            const room = core.mogu_door_text_bytes();
            return {
                core,
                text,
                // Texts into the door one after the other: the length of each, -1
                // for one that is no text or does not fit what is left, which is
                // known from its length before a byte of it is copied.
                texts(...list) {
                    let used = 0;
                    return list.map((item) => {
                        if (typeof item !== 'string' || item.length > room - used)
                            return -1;
                        const done = encoder.encodeInto(item, heap.subarray(door + used, door + room));
                        if (done.read < item.length)
                            return -1;
                        used += done.written;
                        return done.written;
                    });
                },
                // A text the core handed back through the door.
                answer: (length) => text(door + room, length),
            };
        });
}

// The rules as the player asks for them.
function moguCore(calls) {
    const bytes = Uint8Array.from(atob('@WASM@'), (c) => c.charCodeAt(0));
    return moguInstance(calls, bytes).then(({ core, texts, answer }) => ({
        game: (time, points, msp, mole, hole) => core.mogu_game(...texts(time, points, msp), mole, hole),
        start: (now) => core.mogu_start(now),
        advance: (now, random) => core.mogu_advance(now, random),
        nextDue: () => core.mogu_next_due(),
        hit: (hole) => core.mogu_hit(hole),
        key: (key, repeat, modified, open) => core.mogu_key(texts(key)[0], repeat, modified, open),
        showsMole: (hole) => core.mogu_shows_mole(hole),
        remaining: () => answer(core.mogu_remaining()),
        score: () => answer(core.mogu_score()),
        end: (kept, keeps) => answer(core.mogu_end(texts(kept)[0], keeps)),
        best: () => answer(core.mogu_best()),
        reset: () => core.mogu_reset(),
    }));
}
