// Any bytes as a settings file, with no disk: a read never fails, stays
// within its cut and gives the same answer from one read of the bytes as from
// the parsed file asked again; names compare as their folded texts do, and
// hash alike when they are the same, so a section's index finds them; a
// write either stores a value that reads back, leaving every other entry as
// it was, or refuses and leaves the bytes alone; and a batch of writes gives
// exactly the bytes its writes give one by one.
#include "settings/codepage.h"
#include "settings/keyindex.h"
#include "settings/profile.h"
#include "support/profiletools.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace std::string_view_literals;

namespace {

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

std::string readEntry(std::string_view bytes, std::string_view section, std::string_view key,
                      std::size_t maxBytes = 127) {
    return mogu::Profile{std::string(bytes)}.read(section, key, kMissing, maxBytes);
}

constexpr bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1A'; }

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The writer drops leading blanks, the reader trailing ones and one pair of outer quotes.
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

constexpr std::string_view kSections[] = {"data", "DATA", " data ", "other", "セクション", "a]b", "", "纊"};
constexpr std::string_view kKeys[] = {"mogu", "title", "x1", "TITLE", " hp ", "new", "名前", "", "[x", "a=b", "k\r",
                                      ";k", "ｋ"};
// Past the 127-byte cut.
const std::string kLongValue(210, 'x');
const std::string_view kValues[] = {"1", "", "もぐらたたき", "ﾃｽﾄ", "😀", " padded ", "\"quoted\"", "'q'",
                                    "line\nbreak", "nul\0x"sv, "〜¥", "\xff\xfe", "ソ表\\", "痼ｱ", kLongValue};

// Entries whose reads a write elsewhere must not change.
struct Watched {
    std::string_view section, key;
};
constexpr Watched kWatched[] = {
    {"data", "mogu"}, {"data", "title"}, {"data", "x1"}, {"data", "名前"}, {"other", "title"}, {"", "k"}};

void checkReads(std::string_view bytes, Choices& choices) {
    const mogu::Profile profile{std::string(bytes)};
    require(profile.bytes() == bytes, "parsing changed the bytes");
    for (const std::string_view section : {"data"sv, ""sv, "セクション"sv}) {
        for (const std::string_view key : {"mogu"sv, "title"sv, "x1"sv, "TITLE"sv, "名前"sv, ";k"sv}) {
            const std::string value = readEntry(bytes, section, key);
            require(mogu::isValidUtf8(value), "a read gave ill-formed UTF-8", value);
            require(value.size() <= 3 * 127, "a read was not cut", value);
            require(profile.read(section, key, kMissing) == value, "the parsed file answers otherwise", value);
            const std::string whole = readEntry(bytes, section, key, kWhole);
            require(whole.starts_with(value), "the 127-byte cut is not a start of the whole value", value);
            const std::size_t maxBytes = choices.below(130);
            const std::string shorter = readEntry(bytes, section, key, maxBytes);
            require(whole.starts_with(shorter), "a shorter cut is not a start of the whole value", shorter);
            require(profile.read(section, key, kMissing, maxBytes) == shorter, "the parsed file cuts otherwise",
                    shorter);
        }
    }
}

void checkWrite(std::string_view old, std::string_view section, std::string_view key, std::string_view value) {
    std::string before[std::size(kWatched)];
    for (std::size_t i = 0; i < std::size(kWatched); ++i)
        before[i] = readEntry(old, kWatched[i].section, kWatched[i].key, kWhole);

    const support::ProfileEdit edit = support::editProfileBytes(old, section, key, value);
    if (edit.result.status == mogu::WriteStatus::IoError || edit.result.status == mogu::WriteStatus::TooLarge)
        fail("a disk failure without a disk");
    if (!edit.result) {
        require(edit.bytes == old, "a refused write changed the bytes");
        require(edit.result.status == mogu::WriteStatus::ChangesEncoding || !edit.result.badCharacter.empty(),
                "a text refused without the character at fault");
        return;
    }

    // A few characters (〜, ¥, ¢ ...) are stored as their code page 932 look-alikes.
    const std::string expected = asRead(value);
    const std::string back = readEntry(edit.bytes, section, key, kWhole);
    const std::optional<std::string> stored = mogu::utf8ToCp932(expected);
    require(back == expected || (stored && back == mogu::cp932ToUtf8(*stored)), "a written value reads back otherwise",
            back);
    for (std::size_t i = 0; i < std::size(kWatched); ++i) {
        if (sameName(kWatched[i].section, section) && sameName(kWatched[i].key, key))
            continue;
        require(readEntry(edit.bytes, kWatched[i].section, kWatched[i].key, kWhole) == before[i],
                "a write changed another entry", kWatched[i].key);
    }
    const support::ProfileEdit again = support::editProfileBytes(edit.bytes, section, key, value);
    require(bool(again.result) && again.bytes == edit.bytes, "writing the same value again changed the bytes");
}

// Several writes into one Profile, as a batch makes them, are decided and
// land exactly as the same writes do one by one, each into the bytes the one
// before it gave; a read between them sees the writes so far.
void checkBatch(std::string_view input, Choices& choices) {
    mogu::Profile batch{std::string(input)};
    std::string oneByOne(input);
    for (std::size_t n = choices.below(12) + 1; n > 0; --n) {
        const std::string_view section = kSections[choices.below(std::size(kSections))];
        const std::string_view key = kKeys[choices.below(std::size(kKeys))];
        const std::string_view value = choices.below(4) == 0
                                           ? input.substr(choices.below(input.size() + 1), choices.below(40))
                                           : kValues[choices.below(std::size(kValues))];
        const mogu::WriteResult result = batch.put(section, key, value);
        support::ProfileEdit edit = support::editProfileBytes(oneByOne, section, key, value);
        require(result.status == edit.result.status && result.badCharacter == edit.result.badCharacter,
                "a write in a batch is decided otherwise", edit.result.badCharacter);
        oneByOne = std::move(edit.bytes);
        if (choices.below(4) == 0) {
            const Watched& watched = kWatched[choices.below(std::size(kWatched))];
            require(batch.read(watched.section, watched.key, kMissing)
                        == readEntry(oneByOne, watched.section, watched.key),
                    "a read in a batch sees otherwise", watched.key);
        }
    }
    require(batch.bytes() == oneByOne, "a batch gives other bytes than its writes one by one");
}

// Names are compared a character at a time, never converted: the answer must
// be the one the converted, folded names give. The other name is a slice of
// the input, or the first one with its case changed by a conversion.
void checkNames(std::string_view input, Choices& choices) {
    const std::string_view name = input.substr(choices.below(input.size() + 1), choices.below(48));
    for (const bool cp932 : {true, false}) {
        const auto folded = [&](std::string_view text) {
            return support::foldedName(cp932 ? mogu::cp932ToUtf8(text) : std::string(text));
        };
        const std::string upper = folded(name);
        const std::optional<std::string> stored = cp932 ? mogu::utf8ToCp932(upper) : upper;
        const std::string_view slice = input.substr(choices.below(input.size() + 1), name.size());
        for (const std::string_view other : {std::string_view(stored ? *stored : upper), slice}) {
            const bool same = upper == folded(other);
            require(mogu::sameFoldedName(name, other, cp932) == same,
                    "names compare otherwise than their folded texts", name);
            require(!same || mogu::nameHash(name, cp932) == mogu::nameHash(other, cp932),
                    "names that are the same hash otherwise", name);
        }
    }
}

// A section's index hands a read every line of the name it asks for: entries
// of a few names drawn from the input, their lines at any distances, and each
// name looked up must be looked for in runs that hold all of its lines.
void checkIndex(std::string_view input, Choices& choices) {
    const bool cp932 = choices.below(2) == 0;
    std::string_view names[4];
    for (std::string_view& name : names)
        name = input.substr(choices.below(input.size() + 1), choices.below(40));
    std::vector<std::pair<std::size_t, std::size_t>> lines; // where each starts, and its name
    mogu::KeyIndex index;
    const std::size_t count = choices.below(300);
    require(index.reserve(10 + count * 5001), "no room for a small index"); // the most the lines below take
    std::size_t at = choices.below(10);
    for (std::size_t i = 0; i < count; ++i, at += 1 + choices.below(choices.below(8) == 0 ? 5000 : 20)) {
        const std::size_t name = choices.below(std::size(names));
        lines.emplace_back(at, name);
        index.add(at, mogu::nameHash(names[name], cp932));
    }
    for (std::size_t asked = 0; asked < std::size(names); ++asked) {
        std::vector<std::pair<std::size_t, std::size_t>> runs;
        index.find(mogu::nameHash(names[asked], cp932), 0, at, [&](std::size_t from, std::size_t to) {
            runs.emplace_back(from, to);
            return false;
        });
        for (const std::pair<std::size_t, std::size_t>& line : lines) {
            if (!mogu::sameFoldedName(names[line.second], names[asked], cp932))
                continue;
            require(std::any_of(runs.begin(), runs.end(), [&](const auto& run) {
                        return run.first <= line.first && line.first < run.second;
                    }),
                    "the index hides a line of the name asked for", names[asked]);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    Choices choices(input);
    checkReads(input, choices);

    checkWrite(input, kSections[choices.below(std::size(kSections))], kKeys[choices.below(std::size(kKeys))],
               kValues[choices.below(std::size(kValues))]);
    // A value cut from the input itself: any bytes, well-formed or not.
    const std::size_t from = choices.below(size + 1);
    const std::string_view slice = input.substr(from, choices.below(200));
    checkWrite(input, kSections[choices.below(std::size(kSections))], kKeys[choices.below(std::size(kKeys))], slice);
    checkBatch(input, choices);
    checkNames(input, choices);
    checkIndex(input, choices);
    return 0;
}
