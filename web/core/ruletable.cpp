// One table of rule inputs run through the page's bindings, one line of
// results each. Built natively and to WebAssembly (run in node through the
// page's own loader, tests/web/ruletable.js), the two must print the same
// lines: the page plays by the rules the launcher plays by, its numbers read
// and written by the browser's conversions as the C++ library reads and
// writes them natively.
#include "web/core/bindings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#if defined(__EMSCRIPTEN__)
extern "C" MOGU_IMPORT("line") void mogu_table_line(const char* text, int length);
#endif

namespace {

int scored = 0, closed = 0;

void line(const std::string& text) {
#if defined(__EMSCRIPTEN__)
    mogu_table_line(text.data(), int(text.size()));
#else
    std::printf("%s\n", text.c_str());
#endif
}

const char* const kTexts[] = {
    "", "0", "5", "-3", "2.5", "0.1", "1e308", "-1e308", "1.7976931348623157e308", "abc", "12abc", " 1 5",
    "&H10", "&h1F", "&O17", "&Hzz", "1D3", "1E", "+4", ".5", "5.", "16.5", "-0.5", "32767", "32768", "99.9",
    "100", "250.6", "5000", "5001", "86400", "86401", "1e300", "3\t", " 60 ", "６０", "\xe2\x80\xa8",
    // Exact halves between two 15-digit numbers, which printf gives to the even one.
    "1000000000000005", "1000000000000015", "12345678901234.25", "-1000000000000005", "0.00001", "1e-7",
    "123456789012345678", "9007199254740993e15", "4.35", "0.000123456789012345", "1e21", "1e15", "1e-5",
    "2.2250738585072014e-308", "4.9e-324", "1e-400", "00012", "12345678901234567890123456789",
};

// Texts into the door one after the other, as the page's loader puts them:
// the length of each, -1 for one that does not fit what is left.
std::vector<int> put(std::initializer_list<std::string_view> texts) {
    std::vector<int> lengths;
    int used = 0;
    for (const std::string_view text : texts) {
        if (int(text.size()) > mogu_door_text_bytes() - used) {
            lengths.push_back(-1);
            continue;
        }
        std::memcpy(mogu_door() + used, text.data(), text.size());
        lengths.push_back(int(text.size()));
        used += int(text.size());
    }
    return lengths;
}

std::string answer(int length) { return std::string(mogu_door() + kDoorTextBytes, std::size_t(length)); }

std::string quoted(std::string_view text) {
    return "[" + std::string(text.substr(0, 40)) + (text.size() > 40 ? "…" : "") + "]";
}

void game(std::string_view time, std::string_view points, std::string_view msp = "500") {
    const std::vector<int> lengths = put({time, points, msp});
    mogu_game(lengths[0], lengths[1], lengths[2], 1, 1);
}

std::string board() {
    std::string shown;
    for (int hole = 0; hole < 5; ++hole)
        shown += mogu_shows_mole(hole) ? "M" : ".";
    return shown + " " + answer(mogu_remaining()) + " " + answer(mogu_score());
}

// The score message with the best kept before (none: nullptr), or where
// the page keeps no best.
std::string end(const char* kept, bool keeps = true) {
    const int length = kept ? put({kept})[0] : -1;
    std::string message = answer(mogu_end(length, keeps));
    std::replace(message.begin(), message.end(), '\n', '/');
    return message + " | keep " + quoted(answer(mogu_best()));
}

// A round of `time` seconds at `points` a hit: a mole every half second at
// the holes `moles` picks in turn, each hit by a click, then five seconds
// one by one, then a sleep past the round's end.
void playRound(std::string_view time, std::string_view points, std::initializer_list<double> moles) {
    game(time, points);
    mogu_start(0);
    std::string trace = "round " + quoted(time) + quoted(points) + ":";
    double now = 0;
    int over = 0;
    for (const double random : moles) {
        over = over || mogu_advance(now += 500, random);
        for (int hole = 0; hole < 5; ++hole) {
            if (mogu_shows_mole(hole))
                mogu_hit(hole);
        }
        trace += " " + answer(mogu_score()) + " t" + answer(mogu_remaining());
    }
    for (int second = 0; second < 5 && !over; ++second) {
        over = mogu_advance(now = (int(now) / 1000 + 1) * 1000.0, 0.5);
        trace += " t" + answer(mogu_remaining());
    }
    if (!over) {
        over = mogu_advance(1e12, 0.5);
        trace += " slept t" + answer(mogu_remaining());
    }
    trace += std::string(over ? " over" : " running") + " | " + end(nullptr);
    mogu_reset();
    line(trace + " | " + board());
}

// When the page wakes and what it finds: on time, a fraction of a
// millisecond early, late, and after sleeping past many moves and seconds.
void clockTable() {
    game("10", "1", "300");
    mogu_start(1000);
    std::string trace = "clock 300:";
    for (const double now : {1299.5, 1300.0, 1599.2, 1999.4, 2000.0, 2650.0, 9000.0, 9000.5, 12000.0}) {
        const int over = mogu_advance(now, now / 20000);
        trace += " " + std::to_string(int(now)) + ">" + board() + (over ? " over" : "") + " next "
                 + std::to_string(int(mogu_next_due()));
    }
    mogu_reset();
    line(trace);
}

void keyTable() {
    game("60", "1");
    const auto press = [](std::string_view key, int repeat, int modified, int open) {
        scored = closed = 0;
        const int taken = mogu_key(put({key})[0], repeat, modified, open);
        return quoted(key) + std::to_string(repeat) + std::to_string(modified) + std::to_string(open) + "="
               + std::to_string(taken) + std::to_string(scored) + std::to_string(closed);
    };
    std::string trace = "keys:";
    trace += " " + press("1", 0, 0, 0); // outside a round
    mogu_start(0);
    mogu_advance(500, 0.0);
    for (const char* key : {"2", "1", "1"})
        trace += " " + press(key, 0, 0, 0) + " " + answer(mogu_score());
    mogu_advance(1000, 0.0);
    trace += " " + press("1", 1, 0, 0) + " " + press("1", 0, 1, 0) + " " + press("1", 0, 0, 0);
    for (const std::string_view key : {"Enter", " ", "6", "0", "a", "", "Escape", "11", "１"}) {
        for (const int open : {0, 1})
            trace += " " + press(key, 0, 0, open) + " " + press(key, 1, 0, open);
    }
    trace += " " + press(std::string(2000, '1'), 0, 0, 0) + " " + board();
    mogu_reset();
    line(trace);
}

} // namespace

extern "C" {

void mogu_page_scored() { ++scored; }
void mogu_page_close() { ++closed; }

MOGU_EXPORT int mogu_table() {
    for (const char* text : kTexts) {
        game("60", "1", text);
        mogu_start(0);
        line("interval " + quoted(text) + ": first wake " + std::to_string(int(mogu_next_due())));
        mogu_reset();
    }
    for (const char* points : kTexts)
        playRound("3", points, {0.0, 0.5, 0.99});
    for (const char* time : kTexts)
        playRound(time, "1", {});
    playRound("2", "0.1", {0.1, 0.3, 0.5});
    clockTable();
    keyTable();

    // Texts the door cannot take count as missing: the entries' defaults.
    const std::string huge(5000, '9');
    const std::vector<int> lengths = put({"1", huge, "2"});
    mogu_game(lengths[0], lengths[1], lengths[2], 1, 1);
    mogu_game(-7, 1 << 30, kDoorTextBytes + 1, 1, 1);
    line("door: " + board());

    for (const char* kept : {static_cast<const char*>(nullptr), "10", "9.99", "abc", "1e308", "NaN", "-5", "",
                             " 10", "10 ", "1e400", "777777777777777777777777777777777", "７"}) {
        for (const char* score : {"10", "10.5", "-1", "0"}) {
            game("1", score);
            mogu_start(0);
            mogu_advance(500, 0.0);
            mogu_hit(0);
            mogu_advance(1000, 0.0);
            line("best " + quoted(kept ? kept : "none") + quoted(score) + ": " + end(kept));
            mogu_reset();
        }
    }
    line("best too long: " + end(std::string(mogu_door_text_bytes() + 1, '7').c_str()));
    line("best not kept: " + end("10", false));
    return 0;
}
}

#if !defined(__EMSCRIPTEN__)
int main() { return mogu_table(); }
#endif
