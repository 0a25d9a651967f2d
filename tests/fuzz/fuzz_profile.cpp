// Any bytes as a settings file: reading never fails and stays within its cut,
// and a write either stores a value that reads back, leaving every other entry
// as it was, or refuses and leaves the file byte for byte.
#include "settings/codepage.h"
#include "settings/profilefile.h"

#include <cstdint>
#include <iterator>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>

using namespace std::string_view_literals;

namespace {

std::string folder; // holds the game file and, between writes, nothing else
std::string path;

constexpr std::string_view kFileName = "game.mogu";
constexpr std::string_view kMissing = "\x01missing";
constexpr std::size_t kWhole = static_cast<std::size_t>(-1);

[[noreturn]] void fail(const char* what, std::string_view detail = {}) {
    std::fprintf(stderr, "fuzz_profile: %s [%.*s]\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

void require(bool ok, const char* what, std::string_view detail = {}) {
    if (!ok)
        fail(what, detail);
}

void putFile(std::string_view bytes) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    require(fd >= 0, "cannot create the input file", path);
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        require(written > 0, "cannot write the input file", path);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    close(fd);
}

std::string fileBytes() {
    std::string bytes;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    require(fd >= 0, "the settings file vanished", path);
    char buffer[65536];
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(got));
    close(fd);
    return bytes;
}

bool onlyTheFileIsThere() {
    DIR* dir = opendir(folder.c_str());
    require(dir != nullptr, "cannot list the work folder", folder);
    bool alone = true;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        alone = alone && (name == "." || name == ".." || name == kFileName);
    }
    closedir(dir);
    return alone;
}

std::string readEntry(std::string_view section, std::string_view key, std::size_t maxBytes = 127) {
    return mogu::readProfileString(path, section, key, kMissing, maxBytes);
}

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The reader drops blanks and one pair of outer quotes around a value.
std::string asRead(std::string_view value) {
    value = trimBlanks(value);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

bool sameName(std::string_view a, std::string_view b) {
    a = trimBlanks(a);
    b = trimBlanks(b);
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// Choices drawn from a hash of the whole input, so every seed tries other ones.
class Choices {
public:
    explicit Choices(std::string_view input) {
        for (const char c : input)
            bits_ = (bits_ ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    }
    std::size_t below(std::size_t n) {
        const std::size_t v = static_cast<std::size_t>(bits_ % n);
        bits_ = bits_ / n ^ (bits_ << 7);
        return v;
    }

private:
    std::uint64_t bits_ = 0xcbf29ce484222325ULL;
};

constexpr std::string_view kSections[] = {"data", "DATA", " data ", "other", "セクション", "a]b"};
constexpr std::string_view kKeys[] = {"mogu", "title", "x1", "TITLE", " hp ", "new", "名前", "", "[x", "a=b", "k\r"};
// Past the 127-byte cut.
const std::string kLongValue(210, 'x');
const std::string_view kValues[] = {"1", "", "もぐらたたき", "ﾃｽﾄ", "😀", " padded ", "\"quoted\"", "'q'",
                                    "line\nbreak", "nul\0x"sv, "〜¥", "\xff\xfe", "ソ表\\", kLongValue};

// Entries whose reads a write elsewhere must not change.
struct Watched {
    std::string_view section, key;
};
constexpr Watched kWatched[] = {
    {"data", "mogu"}, {"data", "title"}, {"data", "x1"}, {"data", "名前"}, {"other", "title"}};

void checkReads(Choices& choices) {
    for (const std::string_view key : {"mogu"sv, "title"sv, "x1"sv, "TITLE"sv}) {
        const std::string value = readEntry("data", key);
        require(mogu::isValidUtf8(value), "a read gave ill-formed UTF-8", value);
        require(value.size() <= 3 * 127, "a read was not cut", value);
        const std::string whole = readEntry("data", key, kWhole);
        require(whole.starts_with(value), "the 127-byte cut is not a start of the whole value", value);
        const std::string shorter = readEntry("data", key, choices.below(130));
        require(whole.starts_with(shorter), "a shorter cut is not a start of the whole value", shorter);
    }
}

void checkWrite(std::string_view section, std::string_view key, std::string_view value) {
    const std::string old = fileBytes();
    std::string before[std::size(kWatched)];
    for (std::size_t i = 0; i < std::size(kWatched); ++i)
        before[i] = readEntry(kWatched[i].section, kWatched[i].key, kWhole);

    const mogu::WriteResult result = mogu::writeProfileString(path, section, key, value);
    require(onlyTheFileIsThere(), "a write left a temporary file behind");
    if (result.status == mogu::WriteStatus::IoError)
        fail("unexpected I/O error", result.message);
    if (!result) {
        require(fileBytes() == old, "a refused write changed the file", result.message);
        require(!result.message.empty(), "a refusal without a message");
        return;
    }

    // A few characters (〜, ¥, ¢ ...) are stored as their code page 932 look-alikes.
    const std::string expected = asRead(value);
    const std::string back = readEntry(section, key, kWhole);
    const std::optional<std::string> stored = mogu::utf8ToCp932(expected);
    require(back == expected || (stored && back == mogu::cp932ToUtf8(*stored)), "a written value reads back otherwise",
            back);
    for (std::size_t i = 0; i < std::size(kWatched); ++i) {
        if (sameName(kWatched[i].section, section) && sameName(kWatched[i].key, key))
            continue;
        require(readEntry(kWatched[i].section, kWatched[i].key, kWhole) == before[i], "a write changed another entry",
                kWatched[i].key);
    }
    const std::string written = fileBytes();
    require(bool(mogu::writeProfileString(path, section, key, value)) && fileBytes() == written,
            "writing the same value again changed the file");
}

void removeFolder() {
    unlink(path.c_str());
    rmdir(folder.c_str());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/mogu-fuzz-XXXXXX";
    require(mkdtemp(pattern.data()) != nullptr, "cannot create a work folder", pattern);
    folder = pattern;
    path = folder + "/" + std::string(kFileName);
    std::atexit(removeFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    Choices choices(input);
    putFile(input);
    checkReads(choices);

    checkWrite(kSections[choices.below(std::size(kSections))], kKeys[choices.below(std::size(kKeys))],
               kValues[choices.below(std::size(kValues))]);
    // A value cut from the input itself: any bytes, well-formed or not.
    const std::size_t from = choices.below(size + 1);
    const std::string_view slice = input.substr(from, choices.below(200));
    checkWrite(kSections[choices.below(std::size(kSections))], kKeys[choices.below(std::size(kKeys))], slice);
    return 0;
}
