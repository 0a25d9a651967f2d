#pragma once
// What the web page asks of the rules: plain C functions over UTF-8 texts, one
// round per page. The WebAssembly build exports them to the page's script; the
// native build of the same file lets the tests hold the two builds side by side.
#include <cstdint>

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#define MOGU_EXPORT EMSCRIPTEN_KEEPALIVE
#else
#define MOGU_EXPORT
#endif

extern "C" {

// The board as a game's entries dress it (rules/board.h); `part` is a
// mogu::BoardPart, `hole` 0 to 4. Colours are 0x00BBGGRR.
MOGU_EXPORT std::uint32_t mogu_board_colour(int part, const char* code);
MOGU_EXPORT int mogu_hole_left(int hole, const char* x);
MOGU_EXPORT int mogu_hole_top(int hole, const char* y);
MOGU_EXPORT int mogu_mole_interval(const char* msp);

// The page's round (rules/round.h); `shows` gives a mogu::Round::Shows.
MOGU_EXPORT void mogu_round_set_length(const char* time);
MOGU_EXPORT void mogu_round_set_points(const char* points);
MOGU_EXPORT void mogu_round_mole_replaced(int empty);
MOGU_EXPORT void mogu_round_holes_replaced();
MOGU_EXPORT void mogu_round_start();
MOGU_EXPORT void mogu_round_mole_tick(double random);
MOGU_EXPORT int mogu_round_hit(int hole);
MOGU_EXPORT int mogu_round_press(int hole);
MOGU_EXPORT int mogu_round_countdown_tick();
MOGU_EXPORT void mogu_round_reset();
MOGU_EXPORT const char* mogu_round_remaining();
MOGU_EXPORT const char* mogu_round_score();
MOGU_EXPORT int mogu_round_shows(int hole);
MOGU_EXPORT int mogu_round_running();

// The end of a round (rules/scores.h, settings/messages.h). mogu_best_after_round gives the best
// to keep ("" when the score cannot be kept; `kept` null before the game's
// first round) and mogu_best_is_new whether that round set a new record.
MOGU_EXPORT const char* mogu_score_message(const char* score);
MOGU_EXPORT const char* mogu_best_after_round(const char* kept, const char* score);
MOGU_EXPORT int mogu_best_is_new();
MOGU_EXPORT const char* mogu_best_line(const char* best, int newBest);
}
