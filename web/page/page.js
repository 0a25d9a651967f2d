// The player of one game's page: it draws the board, keeps the time, listens
// to taps and keys, and asks the rules (the WebAssembly core, MoguCore) for
// everything a round decides. The game's texts only ever become text.
(function () {
    'use strict';

    const game = JSON.parse(document.getElementById('game').textContent);
    const entries = game.entries;
    const byId = (id) => document.getElementById(id);
    const holes = Array.from(document.querySelectorAll('.hole'));
    const startButton = byId('start');
    const Part = { Window: 0, Field: 1, DisplayBack: 2, DisplayInk: 3 };
    const Shows = { Other: 0, Hole: 1, Mole: 2 };
    const kSecond = 1000;

    // Time and chance enter here; the page's test hook below may replace them.
    const clock = { now: () => performance.now(), random: Math.random, manual: false };

    let rules = null;
    let interval = 500;
    let round = null; // while a round runs: when the next mole and the next second fall due
    let timer = 0;
    const shown = [];

    function bindRules(core) {
        const text = (name) => (...args) => core.ccall(name, 'string', args.map(kind), args);
        const number = (name) => (...args) => core.ccall(name, 'number', args.map(kind), args);
        function kind(value) { return typeof value === 'number' ? 'number' : 'string'; }
        return {
            colour: number('mogu_board_colour'),
            holeLeft: number('mogu_hole_left'),
            holeTop: number('mogu_hole_top'),
            moleInterval: number('mogu_mole_interval'),
            setLength: number('mogu_round_set_length'),
            setPoints: number('mogu_round_set_points'),
            moleReplaced: number('mogu_round_mole_replaced'),
            holesReplaced: number('mogu_round_holes_replaced'),
            start: number('mogu_round_start'),
            moleTick: number('mogu_round_mole_tick'),
            hit: number('mogu_round_hit'),
            press: number('mogu_round_press'),
            countdownTick: number('mogu_round_countdown_tick'),
            reset: number('mogu_round_reset'),
            remaining: text('mogu_round_remaining'),
            score: text('mogu_round_score'),
            shows: number('mogu_round_shows'),
            scoreMessage: text('mogu_score_message'),
            // The kept best is null before a game's first round.
            bestAfterRound: (kept, score) =>
                core.ccall('mogu_best_after_round', 'string', ['string', 'string'], [kept, score]),
            bestIsNew: number('mogu_best_is_new'),
            bestLine: text('mogu_best_line'),
        };
    }

    function cssColour(value) {
        return 'rgb(' + (value & 0xff) + ',' + ((value >>> 8) & 0xff) + ',' + ((value >>> 16) & 0xff) + ')';
    }

    function setPicture(img, picture) {
        if (!picture)
            return;
        img.style.setProperty('--w', picture.width);
        img.style.setProperty('--h', picture.height);
        img.src = picture.src;
    }

    function isWebLink(text) {
        try {
            const url = new URL(text);
            return url.protocol === 'http:' || url.protocol === 'https:';
        } catch (error) {
            return false;
        }
    }

    function dress() {
        document.title = entries.title;
        byId('title').textContent = entries.title;
        byId('message-title').textContent = entries.title;
        byId('board').style.background = cssColour(rules.colour(Part.Window, entries.wcolor));
        byId('field').style.background = cssColour(rules.colour(Part.Field, entries.mcolor));
        for (const id of ['time', 'score']) {
            byId(id).style.background = cssColour(rules.colour(Part.DisplayBack, entries.backcolor));
            byId(id).style.color = cssColour(rules.colour(Part.DisplayInk, entries.fontcolor));
        }
        holes.forEach((hole, i) => {
            hole.style.setProperty('--x', rules.holeLeft(i, entries['x' + (i + 1)]));
            hole.style.setProperty('--y', rules.holeTop(i, entries['y' + (i + 1)]));
            setPicture(hole.querySelector('.a'), game.hole);
            setPicture(hole.querySelector('.m'), game.mole);
        });
        byId('author').textContent = entries.sakusya;
        const home = byId('homepage');
        if (isWebLink(entries.hp)) {
            const link = document.createElement('a');
            link.href = entries.hp;
            link.rel = 'noopener noreferrer';
            link.target = '_blank';
            link.textContent = entries.hp;
            home.appendChild(link);
        } else {
            home.textContent = entries.hp;
        }

        if (game.mole)
            rules.moleReplaced(0);
        if (game.hole)
            rules.holesReplaced();
        rules.setLength(entries.time);
        rules.setPoints(entries.point);
        interval = rules.moleInterval(entries.msp);
    }

    function draw() {
        byId('time').firstChild.textContent = rules.remaining();
        byId('score').firstChild.textContent = rules.score();
        holes.forEach((hole, i) => {
            const mole = rules.shows(i) === Shows.Mole;
            if (shown[i] !== mole)
                hole.classList.toggle('mole', mole);
            shown[i] = mole;
        });
    }

    // Sound: phones let a page play only from a tap, so the audio starts on
    // the first one; a hit replaces the sound still playing, the end of a
    // round stops it, and without a playable sound a hit beeps.
    const sound = { context: null, buffer: null, playing: null };

    function unlockSound() {
        if (sound.context) {
            if (sound.context.state === 'suspended')
                sound.context.resume();
            return;
        }
        const Context = window.AudioContext || window.webkitAudioContext;
        if (!Context)
            return;
        sound.context = new Context();
        const silence = sound.context.createBufferSource();
        silence.buffer = sound.context.createBuffer(1, 1, 22050);
        silence.connect(sound.context.destination);
        silence.start(0);
        if (!game.sound)
            return;
        const base64 = game.sound.slice(game.sound.indexOf(',') + 1);
        const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        const decoding = sound.context.decodeAudioData(bytes.buffer, (buffer) => { sound.buffer = buffer; }, () => {});
        if (decoding && decoding.catch)
            decoding.catch(() => {});
    }

    function stopSound() {
        if (sound.playing) {
            try {
                sound.playing.stop();
            } catch (error) {
                // already over
            }
        }
        sound.playing = null;
    }

    function playHitSound() {
        unlockSound();
        const context = sound.context;
        if (!context)
            return;
        stopSound();
        let source;
        if (sound.buffer) {
            source = context.createBufferSource();
            source.buffer = sound.buffer;
            source.connect(context.destination);
        } else {
            source = context.createOscillator();
            const gain = context.createGain();
            source.frequency.value = 880;
            gain.gain.value = 0.1;
            source.connect(gain).connect(context.destination);
            source.stop(context.currentTime + 0.1);
        }
        source.start();
        sound.playing = source;
    }

    // The round's clock: the countdown goes by the time passed since START,
    // however late the browser runs its timers (a hidden tab runs them about
    // once a second); a mole that fell due while the page slept moves once.
    function startRound() {
        unlockSound();
        if (round || !byId('message').hidden)
            return;
        rules.start();
        startButton.disabled = true;
        const now = clock.now();
        round = { mole: now + interval, second: now + kSecond };
        schedule();
    }

    function nextDue() { return Math.min(round.mole, round.second); }

    function runDue(now) {
        while (round && nextDue() <= now) {
            if (round.mole <= round.second) {
                rules.moleTick(clock.random());
                // The next mole after now: those that fell due while the page slept are passed over.
                round.mole += (Math.floor((now - round.mole) / interval) + 1) * interval;
            } else {
                round.second += kSecond;
                if (rules.countdownTick()) {
                    draw();
                    endRound();
                    return;
                }
            }
        }
        draw();
        schedule();
    }

    function schedule() {
        clearTimeout(timer);
        if (round && !clock.manual)
            timer = setTimeout(() => runDue(clock.now()), Math.max(0, nextDue() - clock.now()));
    }

    function endRound() {
        round = null;
        clearTimeout(timer);
        stopSound();
        const score = rules.score();
        let text = rules.scoreMessage(score);
        const best = keepBest(score);
        if (best)
            text += '\n' + best;
        byId('message-text').textContent = text;
        byId('message').hidden = false;
        byId('ok').focus();
    }

    function closeMessage() {
        byId('message').hidden = true;
        rules.reset();
        draw();
        startButton.disabled = false;
        startButton.focus();
    }

    // The best of each game is kept in the browser under the game's own
    // name; where the browser keeps nothing, the message keeps its one line.
    function keepBest(score) {
        const key = 'mogu-best:' + game.id;
        try {
            const best = rules.bestAfterRound(localStorage.getItem(key), score);
            if (!best)
                return '';
            const isNew = rules.bestIsNew();
            localStorage.setItem(key, best);
            return rules.bestLine(best, isNew);
        } catch (error) {
            return '';
        }
    }

    function listen() {
        holes.forEach((hole, i) => {
            hole.addEventListener('pointerdown', (event) => {
                if (event.button !== 0)
                    return;
                event.preventDefault();
                if (rules.hit(i))
                    playHitSound();
                draw();
            });
        });
        startButton.addEventListener('click', startRound);
        byId('ok').addEventListener('click', closeMessage);
        // Browsers let audio start only in the events that end a tap or press a key.
        for (const type of ['pointerup', 'touchend', 'keydown'])
            document.addEventListener(type, unlockSound, { capture: true });
        document.addEventListener('keydown', (event) => {
            const plain = !event.ctrlKey && !event.altKey && !event.metaKey;
            const hole = '12345'.indexOf(event.key);
            if (!plain || event.key.length !== 1 || hole < 0 || !byId('message').hidden)
                return;
            event.preventDefault();
            // A held key counts as one press.
            if (event.repeat)
                return;
            if (rules.press(hole))
                playHitSound();
            draw();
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
            while (round && nextDue() <= end) {
                stoppedAt = nextDue();
                runDue(stoppedAt);
            }
            stoppedAt = end;
        },
        // The page sleeps (a hidden tab): time passes and one late timer wakes it.
        oversleep(ms) {
            stoppedAt += ms;
            if (round)
                runDue(stoppedAt);
        },
        // The audio as the page has it: its state, once a tap made it, and
        // whether the game's sound is decoded.
        sound() {
            return { state: sound.context ? sound.context.state : null, decoded: sound.buffer !== null };
        },
        useRandom(values) {
            let next = 0;
            clock.random = () => values[next++ % values.length];
        },
    };

    MoguCore().then((core) => {
        rules = bindRules(core);
        dress();
        draw();
        listen();
        startButton.disabled = false;
        document.documentElement.dataset.ready = 'true';
        performance.mark('mogu-ready');
    });
})();
