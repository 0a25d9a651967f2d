// One table of rule inputs run through the page's bindings, one line of
// results each. Built natively and to WebAssembly, the two must print the
// same lines: the page plays by the rules the launcher plays by.
#include "web/core/bindings.h"

#include <cstdio>
#include <initializer_list>
#include <string>

namespace {

const char* const kTexts[] = {
    "", "0", "5", "-3", "2.5", "0.1", "1e308", "-1e308", "1.7976931348623157e308", "abc", "12abc", " 1 5",
    "&H10", "&h1F", "&O17", "&Hzz", "1D3", "1E", "+4", ".5", "5.", "16.5", "-0.5", "32767", "32768", "99.9",
    "100", "250.6", "5000", "5001", "86400", "86401", "1e300", "3\t", " 60 ", "６０", "\xe2\x80\xa8",
};

const char* const kColourCodes[] = {
    "&H00000000&", "&H000000FF&", "&H00C000C0&", "&H00FF0000&", "&h00ff0000&", "&H00123456&", "", "red",
};

void line(const std::string& text) { std::printf("%s\n", text.c_str()); }

std::string quoted(const char* text) { return std::string("[") + text + "]"; }

// A round of `time` seconds at `points` a hit: the mole at the holes `moles`
// in turn, each hit by a click, then the countdown to its end.
void playRound(const char* time, const char* points, std::initializer_list<double> moles) {
    mogu_round_set_length(time);
    mogu_round_set_points(points);
    mogu_round_mole_replaced(0);
    mogu_round_holes_replaced();
    mogu_round_start();
    std::string trace = "round " + quoted(time) + quoted(points) + ":";
    for (const double random : moles) {
        mogu_round_mole_tick(random);
        for (int hole = 0; hole < 5; ++hole) {
            if (mogu_round_shows(hole) == 2 && mogu_round_hit(hole))
                trace += std::string(" ") + mogu_round_score();
        }
    }
    for (int tick = 0; tick < 100; ++tick) {
        const int over = mogu_round_countdown_tick();
        trace += std::string(" t") + mogu_round_remaining();
        if (over)
            break;
    }
    trace += " | " + std::string(mogu_score_message(mogu_round_score()));
    mogu_round_reset();
    trace += std::string(" | ") + mogu_round_remaining() + " " + mogu_round_score();
    line(trace);
}

} // namespace

int main() {
    for (const char* text : kTexts) {
        std::string results = "entry " + quoted(text) + ":";
        results += " interval " + std::to_string(mogu_mole_interval(text));
        results += " left " + std::to_string(mogu_hole_left(2, text));
        results += " top " + std::to_string(mogu_hole_top(4, text));
        line(results);
    }
    for (const char* code : kColourCodes) {
        std::string results = "colour " + quoted(code) + ":";
        for (int part = 0; part < 4; ++part)
            results += " " + std::to_string(mogu_board_colour(part, code));
        line(results);
    }
    for (const char* points : kTexts)
        playRound("3", points, {0.0, 0.5, 0.99});
    for (const char* time : kTexts)
        playRound(time, "1", {});
    playRound("2", "0.1", {0.1, 0.3, 0.5});
    // A key on a hole without the mole locks the keys until the next mole.
    mogu_round_start();
    mogu_round_mole_tick(0.0);
    std::string keys = "keys:";
    for (const int hole : {1, 0, 2}) {
        keys += " " + std::to_string(mogu_round_press(hole));
        keys += std::string(" ") + mogu_round_score();
    }
    mogu_round_mole_tick(0.0);
    keys += " " + std::to_string(mogu_round_press(0)) + " " + mogu_round_score();
    line(keys);

    for (const char* kept : {static_cast<const char*>(nullptr), "10", "9.99", "abc", "1e308"}) {
        for (const char* score : {"10", "10.5", "-1", "abc", "0"}) {
            const std::string best = mogu_best_after_round(kept, score);
            line("best " + quoted(kept ? kept : "none") + quoted(score) + ": " + quoted(best.c_str()) + " "
                 + std::to_string(mogu_best_is_new()) + " " + mogu_best_line(best.c_str(), mogu_best_is_new()));
        }
    }
    return 0;
}
