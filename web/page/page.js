// The player of one game's page. The board is in the page as the export drew
// it; this script keeps the time as the rules (the WebAssembly core,
// moguCore) tell it, listens to taps and keys, asks the rules what they do,
// and draws what they say. The game's texts only ever become text.
(function () {
    'use strict';

    const byId = (id) => document.getElementById(id);
    let game = null;
    const holes = Array.from(document.querySelectorAll('.hole'));
    const startButton = byId('start');
    const message = byId('message');

    // Time and chance enter here; the page's test hook below may replace them.
    const clock = { now: () => performance.now(), random: Math.random, manual: false };

    let rules = null;
    let running = false;
    let timer = 0;
    const shown = [];
    // What the rules told the page during the call just made.
    const told = { scored: false, close: false };

    function draw() {
        byId('time').firstChild.textContent = rules.remaining();
        byId('score').firstChild.textContent = rules.score();
        holes.forEach((hole, i) => {
            const mole = rules.showsMole(i) === 1;
            if (shown[i] !== mole)
                hole.classList.toggle('mole', mole);
            shown[i] = mole;
        });
    }

    // A call of the rules, then the board drawn, then what they told: the
    // hit is on the board before its sound is asked for.
    function act(call) {
        told.scored = told.close = false;
        const result = call();
        draw();
        if (told.close)
            closeMessage();
        if (told.scored)
            playHit();
        return result;
    }

    // Sound. The game's sound is decoded from the page's data ahead of any
    // tap, a few milliseconds of work at a time, and the audio made ready
    // too (its first making takes a browser tens of milliseconds); phones let
    // a page play only from a tap, so the audio starts in one, and it is
    // suspended between rounds. A hit replaces the sound still playing, and
    // without a decoded sound it beeps; whatever the audio does, it fails
    // silently.
    const sound = { context: null, unlocked: false, buffer: null, playing: null };
    const quietly = (promise) => promise && promise.catch && promise.catch(() => {});

    function decodeAhead(data) {
        const base64 = data.slice(data.indexOf(',') + 1);
        const padding = base64.endsWith('==') ? 2 : base64.endsWith('=') ? 1 : 0;
        const bytes = new Uint8Array(Math.max(0, base64.length / 4 * 3 - padding));
        let read = 0;
        let written = 0;
        function step() {
            try {
                const until = performance.now() + 4;
                while (read < base64.length && performance.now() < until) {
                    const part = atob(base64.slice(read, read += 65536));
                    for (let i = 0; i < part.length; ++i)
                        bytes[written++] = part.charCodeAt(i);
                }
                if (read < base64.length) {
                    setTimeout(step, 0);
                    return;
                }
                const Offline = window.OfflineAudioContext || window.webkitOfflineAudioContext;
                const rate = new DataView(bytes.buffer).getUint32(24, true);
                quietly(new Offline(1, 1, rate).decodeAudioData(bytes.buffer,
                    (buffer) => { sound.buffer = buffer; }, () => {}));
            } catch (error) {
                sound.buffer = null;
            }
        }
        setTimeout(step, 0);
    }

    function prepareSound() {
        try {
            const Context = window.AudioContext || window.webkitAudioContext;
            sound.context = new Context();
            quietly(sound.context.suspend());
        } catch (error) {
            sound.context = null;
        }
    }

    // The audio runs during a round and rests between rounds.
    function followRound() {
        const context = sound.context;
        if (context && running && context.state === 'suspended')
            quietly(context.resume());
        if (context && !running && context.state === 'running')
            quietly(context.suspend());
    }

    // In the events that let audio start: a silence played in the first, as
    // some phones want.
    function wakeSound() {
        try {
            if (sound.context && !sound.unlocked) {
                const silence = sound.context.createBufferSource();
                silence.buffer = sound.context.createBuffer(1, 1, 22050);
                silence.connect(sound.context.destination);
                silence.start(0);
                sound.unlocked = true;
            }
            followRound();
        } catch (error) {
            sound.context = null;
        }
    }

    function stopSound() {
        try {
            if (sound.playing)
                sound.playing.stop();
        } catch (error) {
            sound.playing = null;
        }
        sound.playing = null;
    }

    function playHit() {
        const context = sound.context;
        if (!context)
            return;
        stopSound();
        try {
            let source;
            if (sound.buffer) {
                source = context.createBufferSource();
                source.buffer = sound.buffer;
                source.connect(context.destination);
                source.start();
            } else {
                source = context.createOscillator();
                const gain = context.createGain();
                source.frequency.value = 880;
                gain.gain.value = 0.1;
                source.connect(gain);
                gain.connect(context.destination);
                source.start();
                source.stop(context.currentTime + 0.1);
            }
            sound.playing = source;
        } catch (error) {
            sound.playing = null;
        }
    }

    // The round's clock: the page wakes only when the rules say the next
    // mole or second is due, and they count what passed while it slept.
    function schedule() {
        clearTimeout(timer);
        if (running && !clock.manual)
            timer = setTimeout(() => play(clock.now()), Math.max(0, Math.ceil(rules.nextDue() - clock.now())));
    }

    function play(now) {
        if (act(() => rules.advance(now, clock.random())))
            endRound();
        else
            schedule();
    }

    function startRound() {
        if (running || !message.hidden)
            return;
        running = true;
        wakeSound();
        rules.start(clock.now());
        startButton.disabled = true;
        schedule();
    }

    // The best of each game is kept in the browser under the game's own
    // name; where the browser keeps nothing, the message keeps its one line.
    function endRound() {
        running = false;
        clearTimeout(timer);
        stopSound();
        followRound();
        let kept = null;
        let keeps = true;
        try {
            kept = localStorage.getItem('mogu-best:' + game.id);
        } catch (error) {
            keeps = false;
        }
        byId('message-text').textContent = rules.end(kept, keeps);
        const best = rules.best();
        try {
            if (best)
                localStorage.setItem('mogu-best:' + game.id, best);
        } catch (error) {
            // A full or refused storage keeps the best it had.
        }
        message.hidden = false;
        byId('ok').focus();
    }

    function closeMessage() {
        if (message.hidden)
            return;
        message.hidden = true;
        rules.reset();
        draw();
        startButton.disabled = false;
        startButton.focus();
    }

    function listen() {
        holes.forEach((hole, i) => {
            hole.addEventListener('pointerdown', (event) => {
                if (event.button !== 0)
                    return;
                event.preventDefault();
                act(() => rules.hit(i));
            });
        });
        startButton.addEventListener('click', startRound);
        byId('ok').addEventListener('click', closeMessage);
        for (const type of ['pointerup', 'touchend', 'keydown'])
            document.addEventListener(type, wakeSound, { capture: true });
        document.addEventListener('keydown', (event) => {
            const modified = event.ctrlKey || event.altKey || event.metaKey;
            if (act(() => rules.key(event.key, event.repeat, modified, !message.hidden)))
                event.preventDefault();
        });
    }

    // For tests: time that runs only when told, and the holes the mole takes.
    let stoppedAt = 0;
    window.moguPage = {
        stopTime() {
            stoppedAt = clock.now();
            clock.manual = true;
            clock.now = () => stoppedAt;
            clearTimeout(timer);
        },
        advance(ms) {
            const end = stoppedAt + ms;
            while (running && rules.nextDue() <= end) {
                stoppedAt = Math.max(stoppedAt, rules.nextDue());
                play(stoppedAt);
            }
            stoppedAt = end;
        },
        // The page sleeps (a hidden tab): time passes and one late timer wakes it.
        oversleep(ms) {
            stoppedAt += ms;
            if (running)
                play(stoppedAt);
        },
        // The audio as the page has it: its state once it is made, and
        // whether the game's sound is decoded.
        sound() {
            return { state: sound.context ? sound.context.state : null, decoded: sound.buffer !== null };
        },
        useRandom(values) {
            let next = 0;
            clock.random = () => values[next++ % values.length];
        },
    };

    // The board is in the page already: the rules start once it has been
    // painted (or at once in a tab not shown), so that nothing of theirs
    // stands before the first paint.
    function refuse(reason) {
        const notice = byId('notice');
        notice.textContent = reason;
        notice.hidden = false;
    }

    function begin() {
        try {
            game = JSON.parse(byId('game').textContent) || {};
        } catch (error) {
            refuse('このページのゲームのデータが読めないため、ゲームを始められません。');
            return;
        }
        if (typeof game.sound === 'string')
            decodeAhead(game.sound);
        const page = { scored() { told.scored = true; }, close() { told.close = true; } };
        Promise.resolve().then(() => moguCore(page)).then((core) => {
            rules = core;
            const entries = game.entries || {};
            rules.game(entries.time, entries.point, entries.msp, !!game.mole, !!game.hole);
            draw();
            listen();
            startButton.disabled = false;
            document.documentElement.dataset.ready = 'true';
            performance.mark('mogu-ready');
            setTimeout(prepareSound, 0);
        }, () => refuse('このブラウザではWebAssemblyが使えないため、ゲームを始められません。'));
    }
    if (document.hidden)
        setTimeout(begin, 0);
    else
        requestAnimationFrame(() => setTimeout(begin, 0));
})();
