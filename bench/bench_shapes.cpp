// The slowest shapes a game file can take under the 64 MB bound, each loaded
// the way the launcher loads a game (the file read once within the bound and
// parsed, then the 25 reads of section "data" a load makes) and written the way the maker writes one
// ("ファイルを作成": one batch of its 23 entries). Each load and each write
// runs in a child process of its own, so its peak memory is its own; the
// file holds the maker's defaults after the shape (but for a shape without
// the game), and every read must give them back, after a write too.
// Usage: bench_shapes [folder]   (default: $TMPDIR or /tmp)
#include "settings/codepage.h"
#include "settings/keys.h"
#include "settings/profilefile.h"
#include "settings/regularfile.h"
#include "timing.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t kMB = 1024 * 1024;
// Room left under the bound for the header and the game's entries.
constexpr std::size_t kShapeBytes = mogu::kMaxProfileBytes - 4096;

// The launcher's reads of one load, in its order: the marker first, the
// display colours twice each.
constexpr const char* kLoadReads[] = {"mogu",      "mname",     "aname", "wcolor", "mcolor", "backcolor", "backcolor",
                                      "fontcolor", "fontcolor", "time",  "point",  "title",  "hp",        "sakusya",
                                      "x1",        "y1",        "x2",    "y2",     "x3",     "y3",        "x4",
                                      "y4",        "x5",        "y5",    "msp"};

// Collects a file's text and writes it in pieces, so the benchmark itself
// never holds a whole file.
class Writer {
public:
    Writer(const std::string& path, bool utf16) : out_(path, std::ios::binary | std::ios::trunc), utf16_(utf16) {
        if (utf16_) {
            out_ << "\xFF\xFE";
            size_ = 2;
        }
    }
    ~Writer() { flush(); }
    // `text` is code page 932 bytes, or for a UTF-16 file UTF-8 of the basic
    // plane, two bytes a character.
    void add(std::string_view text) {
        buffer_ += text;
        if (!utf16_)
            size_ += text.size();
        for (const char c : utf16_ ? text : std::string_view())
            size_ += (c & 0xC0) == 0x80 ? 0 : 2;
        if (buffer_.size() >= kMB)
            flush();
    }
    std::size_t size() const { return size_; }
    void addGame() {
        for (const mogu::KeySpec& key : mogu::kKeys) {
            const std::string value(key.makerDefault);
            add(std::string(key.key) + "=" + (utf16_ ? value : *mogu::utf8ToCp932(value)) + "\r\n");
        }
    }

private:
    // Whole lines only, so no character is split between two pieces.
    void flush() {
        std::string utf16;
        if (utf16_)
            mogu::appendUtf16(utf16, buffer_, false);
        out_ << (utf16_ ? utf16 : buffer_);
        buffer_.clear();
    }

    std::ofstream out_;
    bool utf16_;
    std::string buffer_;
    std::size_t size_ = 0; // of the file so far, as written
};

struct Shape {
    const char* name;
    bool utf16;
    std::function<void(Writer&)> body; // writes the shape; the game follows it
    bool game = true;                  // false: the file holds none of the game's entries
};

// "k0000000=1": twelve bytes a line with its CRLF.
std::string numberedKey(std::size_t n) {
    char line[32];
    std::snprintf(line, sizeof line, "k%07zu=1\r\n", n);
    return line;
}

// Lines made by `line(n)` for n = 0, 1, ... until `bytes` are used.
void fill(Writer& out, const std::function<std::string(std::size_t)>& line, std::size_t bytes = kShapeBytes) {
    for (std::size_t n = 0;; ++n) {
        const std::string next = line(n);
        if (out.size() + next.size() * 2 > bytes) // * 2: room for UTF-16
            return;
        out.add(next);
    }
}

constexpr std::string_view kLettersAndDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// No four-letter key of the game ("mogu", "time") ends in one of these.
constexpr std::string_view kLastOfFour = "ABCDFGHIJKLMNOPQRSTVWXYZabcdfghijklmnopqrstvwxyz0123456789";

// The n-th name of `length` characters from letters and digits.
std::string counted(std::size_t n, std::size_t length, std::string_view last = kLettersAndDigits) {
    std::string name;
    for (std::size_t i = 1; i < length; ++i) {
        name += kLettersAndDigits[n % kLettersAndDigits.size()];
        n /= kLettersAndDigits.size();
    }
    return name + last[n % last.size()];
}

// A name that fills the shape on its own: `unit` over and over on one line.
void oneKey(Writer& out, std::string_view unit) {
    out.add("[data]\r\n");
    std::string piece;
    for (std::size_t i = 0; i < kMB / unit.size(); ++i)
        piece += unit;
    while (out.size() + piece.size() + 64 <= kShapeBytes)
        out.add(piece);
    out.add("\r\n");
}

const Shape kShapes[] = {
    {"33 M one-byte keys", false,
     [](Writer& out) {
         out.add("[data]\n");
         fill(out, [](std::size_t n) { return counted(n, 1) + "\n"; });
     }},
    {"13 M distinct four-byte keys", false,
     [](Writer& out) {
         out.add("[data]\n");
         fill(out, [](std::size_t n) { return counted(n, 4, kLastOfFour) + "\n"; });
     }},
    {"16 M sections", false,
     [](Writer& out) {
         fill(out, [](std::size_t n) { return std::string{'[', kLettersAndDigits[n % 62], ']', '\n'}; });
         out.add("[data]\r\n");
     }},
    {"one 64 MB key of 0xFF bytes", false, [](Writer& out) { oneKey(out, "\xFF"); }},
    {"one 64 MB key of lone lead bytes", false, [](Writer& out) { oneKey(out, "\x81\x7F"); }},
    {"one 64 MB key of kanji", false, [](Writer& out) { oneKey(out, "\x8A\xBF"); }},
    {"21 M double-byte keys", false,
     [](Writer& out) {
         out.add("[data]\n");
         // 漢字 from the first rows of level 1, every one a lead and a trail byte.
         fill(out, [](std::size_t n) {
             return std::string{char(0x89 + n % 7), char(0x40 + n % 60), '\n'};
         });
     }},
    {"UTF-16, 64 MB of notes", true,
     [](Writer& out) {
         out.add("[data]\r\n");
         fill(out, [](std::size_t n) { return "note" + std::to_string(n) + "=a line the launcher never reads\r\n"; });
     }},
    {"5.5 M keys (66 MB)", false,
     [](Writer& out) {
         out.add("[data]\r\n");
         fill(out, numberedKey, 66000000);
     }},
    {"5.5 M keys (66 MB), none of the game's", false,
     [](Writer& out) {
         out.add("[data]\r\n");
         fill(out, numberedKey, 66000000);
     },
     false},
    {"a game after 61 MB of notes", false,
     [](Writer& out) {
         out.add("[data]\r\n");
         fill(out, [](std::size_t) { return std::string("note=a line the launcher never reads\r\n"); }, 61000000);
     }},
    {"UTF-16, 16 M one-kanji keys", true,
     [](Writer& out) {
         out.add("[data]\n");
         fill(out, [](std::size_t n) {
             const char32_t c = 0x4E00 + n % 0x5000;
             return std::string{char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F)), '\n'};
         });
     }},
};

struct Figures {
    double ms = 0;
    long peakKB = 0;
    bool right = false; // every read gave the maker's default
};

// One load as the launcher makes it: the file read and parsed once, its entries read from that.
bool load(const std::string& path) {
    const mogu::Profile game(mogu::readRegularFile(path, mogu::kMaxProfileBytes).bytes);
    bool right = true;
    for (const char* name : kLoadReads) {
        const mogu::KeySpec* key = mogu::findKey(name);
        right = game.read(mogu::kSection, key->key, key->launcherDefault) == key->makerDefault && right;
    }
    return right;
}

// "ファイルを作成" as the maker makes it: its 23 entries, with their defaults, in one batch.
bool writeBack(const std::string& path) {
    mogu::ProfileBatch batch(path);
    bool written = bool(batch.begin());
    for (const mogu::KeySpec& key : mogu::kKeys)
        written = written && batch.put(mogu::kSection, key.key, key.makerDefault);
    return written && batch.commit();
}

// `work` in a child of its own: its median time over `runs` runs, whether it
// and `check` after it went right, and the child's peak memory.
Figures measure(const std::function<bool()>& work, const std::function<bool()>& check, int runs) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        std::exit(1);
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        Figures figures;
        figures.right = true;
        figures.ms = bench::medianMs([&] { figures.right = work() && figures.right; }, 0, runs);
        figures.right = check() && figures.right;
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        figures.peakKB = usage.ru_maxrss;
        const bool sent = write(pipeFds[1], &figures, sizeof figures) == sizeof figures;
        _exit(sent ? 0 : 1);
    }
    close(pipeFds[1]);
    Figures figures;
    const bool got = read(pipeFds[0], &figures, sizeof figures) == sizeof figures;
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "a child failed\n");
        std::exit(1);
    }
    return figures;
}

// Writes the shape's file; its size.
std::size_t make(const Shape& shape, const std::string& path) {
    Writer out(path, shape.utf16);
    shape.body(out);
    if (shape.game)
        out.addGame();
    return out.size();
}

} // namespace

int main(int argc, char* argv[]) {
    const char* tmp = std::getenv("TMPDIR");
    const std::string folder = argc > 1 ? argv[1] : (tmp && *tmp ? tmp : "/tmp");
    const std::string path = folder + "/bench-shapes.mogu";

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("a launcher's load (one read of the file and its 25 reads) and the maker's write (one batch of its 23\n"
                "entries) of files near the bound (%s)\n",
                folder.c_str());
    std::printf("this program's own peak before any load: %.1f MB\n", double(usage.ru_maxrss) / 1024);
    std::printf("%-40s %8s %12s %10s %8s %12s %10s %8s\n", "", "file MB", "ms per load", "peak MB", "answers",
                "ms per write", "peak MB", "answers");
    for (const Shape& shape : kShapes) {
        const std::size_t size = make(shape, path);
        if (size > mogu::kMaxProfileBytes) {
            std::fprintf(stderr, "%s: %zu bytes, past the bound\n", shape.name, size);
            return 1;
        }
        const Figures loaded = measure([&] { return load(path); }, [] { return true; }, 3);
        // Each write into the shape as made, so that every one takes the same path (appends or replaces).
        std::vector<double> times;
        Figures written;
        written.right = true;
        for (int run = 0; run < 3; ++run) {
            make(shape, path);
            const Figures once = measure([&] { return writeBack(path); }, [&] { return load(path); }, 1);
            times.push_back(once.ms);
            written.peakKB = std::max(written.peakKB, once.peakKB);
            written.right = written.right && once.right;
        }
        written.ms = bench::median(times);
        std::printf("%-40s %8.1f %12.1f %10.1f %8s %12.1f %10.1f %8s\n", shape.name, double(size) / kMB, loaded.ms,
                    double(loaded.peakKB) / 1024, !shape.game ? "-" : loaded.right ? "right" : "WRONG", written.ms,
                    double(written.peakKB) / 1024, written.right ? "right" : "WRONG");
        std::fflush(stdout);
    }
    unlink(path.c_str());
    return 0;
}
