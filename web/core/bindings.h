#pragma once
// What the web page asks of the rules: plain C functions, one round per page.
// The WebAssembly build exports them to the page's loader; the native build
// of the same file lets the tests hold the two builds side by side.
//
// Texts cross into the core only through its door, a fixed area of its
// memory that only the loader writes: a function's texts stand there one
// after the other, each given by its length in bytes (UTF-8), -1 for none.
// The core takes no address from the page, and reads no length it has not
// checked against the door, so nothing the page is handed reaches memory
// beyond it. Texts come back through the door's other half: a function that
// gives a text writes it there and returns its length.
#include <cstdint>

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#define MOGU_EXPORT EMSCRIPTEN_KEEPALIVE
#define MOGU_IMPORT(name) __attribute__((import_module("env"), import_name(name)))
#else
#define MOGU_EXPORT
#define MOGU_IMPORT(name)
#endif

extern "C" {

// The door: kDoorTextBytes for the texts in, then kDoorAnswerBytes for the one out.
inline constexpr int kDoorTextBytes = 1024;
inline constexpr int kDoorAnswerBytes = 1024;
MOGU_EXPORT char* mogu_door();
MOGU_EXPORT int mogu_door_text_bytes();

// The game's entries time, point and msp (a text that the door could not take counts as missing), and
// whether it has a mole and a hole picture.
MOGU_EXPORT void mogu_game(int time, int points, int msp, int mole, int hole);

// START at `now`, in milliseconds on the page's steady clock.
MOGU_EXPORT void mogu_start(double now);
// Plays what fell due by `now` (rules/roundclock.h), the mole moving to the
// hole `random` in [0, 1) picks: 1 when the round ended.
MOGU_EXPORT int mogu_advance(double now, double random);
// When the page must wake next during a round.
MOGU_EXPORT double mogu_next_due();
// A tap or click on a hole; mogu_page_scored() when it scored.
MOGU_EXPORT void mogu_hit(int hole);
// A key (rules/keypress.h), its text in the door: 1 when the key is the game's
// (the page keeps it from the browser); a hole's key presses it, with
// mogu_page_scored() when it scored, and Enter or Space on the score message
// closes it through mogu_page_close().
MOGU_EXPORT int mogu_key(int key, int repeat, int modified, int messageOpen);

MOGU_EXPORT int mogu_shows_mole(int hole);
MOGU_EXPORT int mogu_remaining(); // the time display's text
MOGU_EXPORT int mogu_score();     // the score display's text
// The round is over: the score message, with the game's best on its second
// line where the page `keeps` a best, `kept` the best kept so far (none
// before the game's first round; one that is no score the rules keep counts
// as none). mogu_best() then gives the best to keep, "" for none.
MOGU_EXPORT int mogu_end(int kept, int keeps);
MOGU_EXPORT int mogu_best();
// The score message closed: the board back for the next round.
MOGU_EXPORT void mogu_reset();

// What the core tells the page, which draws after each call.
MOGU_IMPORT("scored") void mogu_page_scored(); // a hit: the sound plays
MOGU_IMPORT("close") void mogu_page_close();   // the score message closes
}
