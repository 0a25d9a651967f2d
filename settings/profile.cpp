#include "settings/profile.h"

#include "settings/codepage.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>

namespace mogu {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
constexpr std::size_t kNowhere = std::string_view::npos;

// Space, tab, vertical tab, form feed, and Ctrl-Z, the old end-of-file mark.
constexpr bool isBlank(char c) {
    constexpr std::uint64_t kBlanks = 1ULL << ' ' | 1ULL << '\t' | 1ULL << '\v' | 1ULL << '\f' | 1ULL << '\x1A';
    const auto b = static_cast<unsigned char>(c);
    return b <= ' ' && (kBlanks >> b & 1) != 0;
}

std::string_view dropLeadingBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

// Safe on code page 932 bytes too: no blank is ever the second byte of a character.
std::string_view dropTrailingBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view trimBlanks(std::string_view text) { return dropTrailingBlanks(dropLeadingBlanks(text)); }

// Where `c` first stands in `text`: most names and lines are short, and a
// few steps beat a call to search them.
[[gnu::always_inline]] inline std::size_t findByte(std::string_view text, char c) {
    if (text.size() > 16)
        return text.find(c);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == c)
            return i;
    }
    return kNowhere;
}

// Names and values are C strings to the Windows functions.
[[gnu::always_inline]] inline std::string_view untilNul(std::string_view text) {
    return text.substr(0, findByte(text, '\0'));
}

bool isUtf16(Encoding encoding) { return encoding == Encoding::Utf16LE || encoding == Encoding::Utf16BE; }

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
}

bool isLoneSurrogate(std::string_view bytes) {
    return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xED
        && static_cast<unsigned char>(bytes[1]) >= 0xA0 && static_cast<unsigned char>(bytes[1]) <= 0xBF
        && (static_cast<unsigned char>(bytes[2]) & 0xC0) == 0x80;
}

// The bytes of the character `bytes` starts with in a text of `encoding`;
// where no character starts, the bytes that read as one U+FFFD.
std::size_t charLength(std::string_view bytes, Encoding encoding) {
    if (encoding == Encoding::Cp932)
        return cp932CharLength(bytes);
    if (isUtf16(encoding) && isLoneSurrogate(bytes))
        return 3;
    return utf8StepLength(bytes);
}

// Where the first byte from `i` on that is no ASCII stands, or the end:
// eight bytes at a time.
std::size_t nextNonAscii(std::string_view bytes, std::size_t i) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, bytes.data() + i, 8);
        if (const std::uint64_t high = eight & kHighBits; high != 0)
            return i + unsigned(std::endian::native == std::endian::little ? std::countr_zero(high)
                                                                          : std::countl_zero(high))
                           / 8;
    }
    while (i < bytes.size() && (bytes[i] & 0x80) == 0)
        ++i;
    return i;
}

// The length of the well-formed UTF-8 character that `bytes` starts with, or
// 0; a byte that starts none is found without a call.
std::size_t wellFormedLength(std::string_view bytes) {
    const auto first = static_cast<unsigned char>(bytes.front());
    return first < 0xC2 || first > 0xF4 ? 0 : wellFormedUtf8Length(bytes);
}

// Text without a byte-order mark is UTF-8 when it is well-formed throughout
// and holds a character of three or four bytes: Japanese UTF-8 always does,
// while code page 932 text seldom passes as UTF-8 at all, and its halfwidth
// katakana at best as two-byte characters ("ﾃｽ" is "ý").
bool readsAsUtf8(std::string_view bytes) {
    bool longCharacter = false;
    for (std::size_t i = nextNonAscii(bytes, 0); i < bytes.size(); i = nextNonAscii(bytes, i)) {
        const std::size_t length = wellFormedLength(bytes.substr(i));
        if (length == 0)
            return false;
        longCharacter = longCharacter || length >= 3;
        i += length;
    }
    return longCharacter;
}

struct Line {
    std::size_t begin; // first byte of the line's text
    std::size_t end;   // one past its text, where its line end starts
    std::size_t next;  // one past its line end
};

// Splits text at CRLF, LF or CR; both searches only move forward, so a whole
// text costs one pass however its lines end.
class LineScanner {
public:
    LineScanner(std::string_view text, std::size_t start)
        : text_(text.data()), at_(text.data() + start), end_(text.data() + text.size()) {}

    bool next(Line& line) {
        if (at_ >= end_)
            return false;
        // Most lines are short: their end is looked for here before any
        // search, passing over every byte above CR at once.
        const char* end = at_;
        for (const char* const near = end_ - at_ > 16 ? at_ + 16 : end_; end < near; ++end) {
            const auto b = static_cast<unsigned char>(*end);
            if (b <= '\r' && (b == '\r' || b == '\n'))
                break;
        }
        if (end == at_ + 16) {
            if (!cr_ || cr_ < at_)
                cr_ = find('\r');
            if (!lf_ || lf_ < at_)
                lf_ = find('\n');
            end = std::min(cr_, lf_);
        }
        const char* next = end;
        if (end < end_)
            next += (*end == '\r' && end + 1 < end_ && end[1] == '\n') ? 2 : 1;
        line = {offset(at_), offset(end), offset(next)};
        at_ = next;
        return true;
    }

private:
    std::size_t offset(const char* p) const { return static_cast<std::size_t>(p - text_); }
    // The next `c` from the scanner's place on, or the text's end.
    const char* find(char c) const {
        const void* found = std::memchr(at_, c, static_cast<std::size_t>(end_ - at_));
        return found ? static_cast<const char*>(found) : end_;
    }

    const char* text_;
    const char* at_;
    const char* end_;
    const char* cr_ = nullptr; // where the next CR or LF stands, once a long line asked
    const char* lf_ = nullptr;
};

struct ParsedLine {
    enum Kind { Blank, Header, Entry } kind = Blank;
    std::string_view name;      // as stored, up to a NUL
    bool hasValue = false;      // the line holds "="
    bool comment = false;       // the line starts with ";"
    std::size_t valueBegin = 0; // in the text: one past the "="
    std::size_t textEnd = 0;    // in the text: one past the line's last non-blank
};

// An entry's parts, `content` being its line without the blanks around it,
// starting at `offset` in the text.
[[gnu::always_inline]] inline ParsedLine entryLine(std::string_view content, std::size_t offset) {
    ParsedLine parsed;
    parsed.kind = ParsedLine::Entry;
    parsed.comment = content.front() == ';';
    parsed.textEnd = offset + content.size();
    const std::size_t equals = findByte(content, '='); // 0x3D is never the second byte of a character
    if (equals == kNowhere) {
        parsed.name = untilNul(content);
        return parsed;
    }
    parsed.name = untilNul(dropTrailingBlanks(content.substr(0, equals)));
    parsed.hasValue = true;
    parsed.valueBegin = offset + equals + 1;
    return parsed;
}

// A line that starts with "[": a header when a "]" closes it, else an entry.
[[gnu::noinline]] ParsedLine bracketedLine(std::string_view content, std::size_t offset, Encoding encoding) {
    // By characters in code page 932, whose second bytes can be "]"; no byte
    // of a UTF-8 character, well-formed or not, is one.
    std::size_t close = content.rfind(']');
    if (encoding == Encoding::Cp932 && close != kNowhere) {
        close = kNowhere;
        for (std::size_t i = 1; i < content.size(); i += cp932CharLength(content.substr(i))) {
            if (content[i] == ']')
                close = i;
        }
    }
    if (close == kNowhere)
        return entryLine(content, offset);
    ParsedLine parsed;
    parsed.kind = ParsedLine::Header;
    parsed.textEnd = offset + content.size();
    parsed.name = untilNul(trimBlanks(content.substr(1, close - 1)));
    return parsed;
}

[[gnu::always_inline]] inline ParsedLine parseLine(std::string_view text, const Line& line, Encoding encoding) {
    const char* const start = text.data();
    const char* begin = start + line.begin;
    const char* end = start + line.end;
    while (begin < end && isBlank(*begin))
        ++begin;
    while (end > begin && isBlank(end[-1]))
        --end;
    if (begin == end)
        return {};
    const std::string_view content(begin, static_cast<std::size_t>(end - begin));
    const auto offset = static_cast<std::size_t>(begin - start);
    return *begin == '[' ? bracketedLine(content, offset, encoding) : entryLine(content, offset);
}

// A text in the file's encoding, or nothing (with the character at fault).
std::optional<std::string> inEncoding(std::string_view text, Encoding encoding, std::string* bad = nullptr) {
    if (encoding == Encoding::Cp932)
        return utf8ToCp932(text, bad);
    if (isValidUtf8(text))
        return std::string(text);
    if (bad)
        *bad = kReplacement;
    return std::nullopt;
}

// A name asked for, in the file's encoding.
struct Name {
    std::string stored;
    bool ascii = true;
    std::uint64_t hash = 0;
};

std::optional<Name> askedName(std::string_view utf8, Encoding encoding) {
    std::optional<std::string> stored = inEncoding(untilNul(trimBlanks(utf8)), encoding);
    if (!stored)
        return std::nullopt;
    Name name;
    name.stored = std::move(*stored);
    name.ascii = isAscii(name.stored);
    name.hash = nameHash(name.stored, encoding == Encoding::Cp932);
    return name;
}

// The lengths and the ASCII bytes settle most comparisons: folding never
// makes a non-ASCII character ASCII, nor an ASCII one non-ASCII, and a
// character takes one to four bytes. Only a name that could still be the one
// asked for is compared character by character.
bool sameName(std::string_view stored, const Name& name, Encoding encoding) {
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 0x20) : c; };
    if (name.ascii)
        return stored.size() == name.stored.size()
            && std::equal(stored.begin(), stored.end(), name.stored.begin(),
                          [&](char a, char b) { return upper(a) == upper(b); });
    if (stored.size() > 4 * name.stored.size() || 4 * stored.size() < name.stored.size())
        return false;
    return stored == name.stored || sameFoldedName(stored, name.stored, encoding == Encoding::Cp932);
}

// Where the entries of the first section named `section` start: past its
// header, or at the text's start for the section "" (what stands before the
// first header); nothing when there is no such section.
std::optional<std::size_t> sectionStart(std::string_view text, Encoding encoding, const Name& section) {
    // "[]" names a section that "" never reaches.
    if (section.stored.empty())
        return 0;
    LineScanner scanner(text, 0);
    for (Line line; scanner.next(line);) {
        // Only a line that starts with "[" can be a header.
        const std::string_view content = dropLeadingBlanks(text.substr(line.begin, line.end - line.begin));
        if (content.empty() || content.front() != '[')
            continue;
        const ParsedLine parsed = parseLine(text, line, encoding);
        if (parsed.kind == ParsedLine::Header && sameName(parsed.name, section, encoding))
            return line.next;
    }
    return std::nullopt;
}

// The one walk over a section's lines that every read and write makes: calls
// visit(line, parsed) for each entry from `from` on while it returns true, up
// to the next header or `to` (the start of a line, or the text's end).
// Returns where the section's lines ended, or nothing when visit stopped the
// walk.
template <class Visit>
std::optional<std::size_t> walkEntries(std::string_view text, Encoding encoding, std::size_t from, std::size_t to,
                                       Visit&& visit) {
    // `to` starts a line: the search for line ends need not look past it.
    text = text.substr(0, to);
    LineScanner scanner(text, from);
    for (Line line; scanner.next(line);) {
        const ParsedLine parsed = parseLine(text, line, encoding);
        if (parsed.kind == ParsedLine::Header)
            return line.begin;
        if (parsed.kind == ParsedLine::Entry && !visit(line, parsed))
            return std::nullopt;
    }
    return text.size();
}

// How a text is split into characters and how much each counts toward a cut.
struct TextRule {
    Encoding units;
    bool countAsCp932; // as the bytes code page 932 gives it, else as the bytes stand
};

std::size_t countedSize(std::string_view unit, const TextRule& rule) {
    if (!rule.countAsCp932 || unit.size() == 1)
        return unit.size();
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(unit[i]); };
    // Halfwidth katakana, U+FF61 to U+FF9F, take one byte.
    if (unit.size() == 3 && b(0) == 0xEF && ((b(1) == 0xBD && b(2) >= 0xA1) || (b(1) == 0xBE && b(2) <= 0x9F)))
        return 1;
    return utf8ToCp932(unit) ? 2 : unit.size();
}

// The UTF-16 units of a character: two for one past the basic plane (four
// bytes in UTF-8), else one.
std::size_t utf16Units(std::string_view character, Encoding units) {
    return units != Encoding::Cp932 && character.size() == 4 ? 2 : 1;
}

// The part of a value (or fallback) a read returns: up to a NUL, without one
// pair of outer quotes, cut to fit a buffer of `maxBytes` and a terminator.
// Windows cuts twice: first in UTF-16 units, where a quoted text keeps its
// whole inside only with room for the closing quote too (so an inside of
// exactly `maxBytes` units loses its last character), then in bytes as
// stored, at a character's end.
std::string_view cutValue(std::string_view raw, const TextRule& rule, std::size_t maxBytes) {
    raw = untilNul(raw);
    const bool quoted = raw.size() >= 2 && (raw.front() == '"' || raw.front() == '\'') && raw.back() == raw.front();
    const std::string_view text = quoted ? raw.substr(1, raw.size() - 2) : raw;
    std::size_t inUnits = 0, lastCharacter = 0, units = 0;
    while (inUnits < text.size()) {
        const std::size_t length = charLength(text.substr(inUnits), rule.units);
        const std::size_t count = utf16Units(text.substr(inUnits, length), rule.units);
        if (count > maxBytes - units)
            break;
        units += count;
        lastCharacter = inUnits;
        inUnits += length;
    }
    if (quoted && inUnits == text.size() && units == maxBytes)
        inUnits = lastCharacter;
    std::size_t inBytes = 0, size = 0;
    while (inBytes < inUnits) {
        const std::size_t length = charLength(text.substr(inBytes), rule.units);
        const std::size_t counted = countedSize(text.substr(inBytes, length), rule);
        if (counted > maxBytes - size)
            break;
        size += counted;
        inBytes += length;
    }
    return text.substr(0, inBytes);
}

std::string decoded(std::string_view bytes, Encoding encoding) {
    if (encoding == Encoding::Cp932)
        return cp932ToUtf8(bytes);
    if (!isUtf16(encoding))
        return utf8WithReplacements(bytes);
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::size_t length = charLength(bytes, encoding);
        if (isLoneSurrogate(bytes))
            out += kReplacement;
        else
            out += utf8WithReplacements(bytes.substr(0, length));
        bytes.remove_prefix(length);
    }
    return out;
}

std::string valueText(std::string_view text, const ParsedLine& parsed, Encoding encoding, std::size_t maxBytes) {
    const std::string_view raw = dropLeadingBlanks(text.substr(parsed.valueBegin, parsed.textEnd - parsed.valueBegin));
    return decoded(cutValue(raw, {encoding, isUtf16(encoding)}, maxBytes), encoding);
}

// The fallback as if it stood in the file, after its trailing spaces.
std::string fallbackText(std::string_view fallback, Encoding encoding, std::size_t maxBytes) {
    fallback = untilNul(fallback);
    while (!fallback.empty() && fallback.back() == ' ')
        fallback.remove_suffix(1);
    return utf8WithReplacements(cutValue(fallback, {Encoding::Utf8, encoding != Encoding::Utf8}, maxBytes));
}

// New lines follow the first line end of the text.
std::string_view lineEndOf(std::string_view text) {
    const std::size_t at = text.find_first_of("\r\n");
    if (at == kNowhere)
        return "\r\n";
    if (text[at] == '\n')
        return "\n";
    return at + 1 < text.size() && text[at + 1] == '\n' ? "\r\n" : "\r";
}

WriteResult refusal(WriteStatus status, std::string badCharacter) {
    WriteResult result;
    result.status = status;
    result.badCharacter = std::move(badCharacter);
    return result;
}

// Keys that would change the file's structure: "=" would end the key early,
// and a key starting with "[" can read as a header.
std::optional<WriteResult> checkKey(std::string_view key) {
    if (key.find('=') != kNowhere)
        return refusal(WriteStatus::Unencodable, "=");
    if (key.starts_with('['))
        return refusal(WriteStatus::Unencodable, "[");
    return std::nullopt;
}

std::string firstNonAscii(std::initializer_list<std::string_view> texts) {
    for (const std::string_view text : texts) {
        const auto found = std::find_if(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; });
        if (found != text.end()) {
            const std::string_view rest = text.substr(static_cast<std::size_t>(found - text.begin()));
            return std::string(rest.substr(0, std::max<std::size_t>(wellFormedUtf8Length(rest), 1)));
        }
    }
    return {};
}

// How bytes are to be read: a byte-order mark decides, else whether they read as UTF-8.
struct Detected {
    Encoding encoding;
    std::size_t bomLength;
};

Detected detect(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Bom))
        return {Encoding::Utf8, kUtf8Bom.size()};
    if (bytes.starts_with(kUtf16LeBom))
        return {Encoding::Utf16LE, 2};
    if (bytes.starts_with(kUtf16BeBom))
        return {Encoding::Utf16BE, 2};
    return {readsAsUtf8(bytes) ? Encoding::Utf8 : Encoding::Cp932, 0};
}

// The text of a file's bytes: a UTF-16 file in its lossless UTF-8 form, with
// its odd last byte, if any, left for the tail; others as they stand.
std::string_view textOf(std::string_view bytes, const Detected& detected, std::string& converted,
                        std::string_view* tail = nullptr) {
    if (!isUtf16(detected.encoding))
        return bytes.substr(detected.bomLength);
    const std::string_view units = bytes.substr(2, (bytes.size() - 2) & ~std::size_t(1));
    converted = utf16ToUtf8(units, detected.encoding == Encoding::Utf16BE);
    if (tail)
        *tail = bytes.substr(2 + units.size());
    return converted;
}

struct Entry {
    Line line;
    ParsedLine parsed;
};

// The first entry of a section indexed by Profile::indexOf that is named `key`.
template <class SectionIndex>
std::optional<Entry> findIndexed(std::string_view text, Encoding encoding, const SectionIndex& index, const Name& key) {
    std::optional<Entry> entry;
    index.keys.find(key.hash, index.begin, index.end, [&](std::size_t from, std::size_t to) {
        walkEntries(text, encoding, from, to, [&](const Line& line, const ParsedLine& parsed) {
            if (sameName(parsed.name, key, encoding))
                entry = Entry{line, parsed};
            return !entry;
        });
        return entry.has_value();
    });
    return entry;
}

// A line that stands alone, as a write makes it.
ParsedLine parseOwnLine(std::string_view line, Encoding encoding) {
    return parseLine(line, Line{0, line.size(), line.size()}, encoding);
}

bool endsLine(char c) { return c == '\n' || c == '\r'; }

// The first character of `text` that a file in `encoding` cannot hold in a
// name or value, or "" when every one can: a line break or NUL, or a
// character outside the encoding (U+FFFD for ill-formed UTF-8).
std::string unstorableCharacter(std::string_view text, Encoding encoding) {
    const std::size_t bad = text.find_first_of(std::string_view("\r\n\0", 3));
    if (bad != kNowhere)
        return std::string(1, text[bad]);
    std::string character;
    if (!inEncoding(text, encoding, &character))
        return character;
    return {};
}

} // namespace

Profile::Profile(std::string bytes) {
    const Detected detected = detect(bytes);
    encoding_ = detected.encoding;
    prefix_ = std::string_view(bytes).substr(0, detected.bomLength);
    if (isUtf16(encoding_)) {
        std::string_view tail;
        textOf(bytes, detected, text_, &tail);
        tail_ = tail;
    } else if (detected.bomLength > 0) {
        text_ = std::string_view(bytes).substr(detected.bomLength);
    } else {
        text_ = std::move(bytes);
    }
}

std::string Profile::bytes() const {
    std::string out = prefix_;
    if (isUtf16(encoding_)) {
        out.reserve(prefix_.size() + 2 * splicedSize() + tail_.size());
        spliceInto([&](std::string_view piece) { appendUtf16(out, piece, encoding_ == Encoding::Utf16BE); });
        out += tail_;
        return out;
    }
    out.reserve(prefix_.size() + splicedSize());
    spliceInto([&](std::string_view piece) { out += piece; });
    return out;
}

const Profile::SectionIndex& Profile::indexOf(std::string_view section) const {
    const auto known = index_.sections.find(section);
    if (known != index_.sections.end())
        return known->second;
    SectionIndex& index = index_.sections[std::string(section)];
    const std::optional<Name> name = askedName(section, encoding_);
    const std::optional<std::size_t> start = name ? sectionStart(text_, encoding_, *name) : std::nullopt;
    if (!start)
        return index;
    index.found = true;
    index.begin = index.appendAt = *start;
    index.keys.reserve(text_.size() - *start);
    index.end = *walkEntries(text_, encoding_, *start, text_.size(), [&](const Line& line, const ParsedLine& parsed) {
        if (!parsed.comment)
            index.appendAt = line.next;
        index.keys.add(line.begin, nameHash(parsed.name, encoding_ == Encoding::Cp932));
        return true;
    });
    return index;
}

std::string Profile::read(std::string_view section, std::string_view key, std::string_view fallback,
                          std::size_t maxBytes) const {
    splice();
    const SectionIndex& index = indexOf(section);
    const std::optional<Name> keyName = index.found ? askedName(key, encoding_) : std::nullopt;
    const std::optional<Entry> entry = keyName ? findIndexed(text_, encoding_, index, *keyName) : std::nullopt;
    if (entry && entry->parsed.hasValue)
        return valueText(text_, entry->parsed, encoding_, maxBytes);
    return fallbackText(fallback, encoding_, maxBytes);
}

WriteResult Profile::put(std::string_view section, std::string_view key, std::string_view value) {
    section = dropLeadingBlanks(section);
    key = dropLeadingBlanks(key);
    value = dropLeadingBlanks(value);
    for (const std::string_view text : {section, key, value}) {
        if (std::string bad = unstorableCharacter(text, encoding_); !bad.empty())
            return refusal(WriteStatus::Unencodable, std::move(bad));
    }
    if (auto refused = checkKey(key))
        return *refused;
    const std::string sectionBytes = *inEncoding(section, encoding_);
    const std::string keyBytes = *inEncoding(key, encoding_);
    const std::string valueBytes = *inEncoding(value, encoding_);
    const Name sectionName = *askedName(section, encoding_);
    const Name keyName = *askedName(key, encoding_);
    if (lineEnd_.empty())
        lineEnd_ = lineEndOf(text_);

    // Where the entry stands, with the puts before this one: on a line of the
    // text, or on a line an earlier put added; else where a new line goes.
    std::string_view removed;   // what gives way, for the encoding's sake
    std::string added;          // what comes
    std::function<void()> make; // the edit, once it is known to be made
    // The entry among new lines: those at `place` in the text (none yet when
    // `lines` is null), or a new section's when there is no `place`.
    const auto entryAmong = [&](Edits::Lines* lines, std::optional<std::size_t> place) {
        const auto named = [&](const Edits::Line& line) {
            return sameName(parseOwnLine(line.text, encoding_).name, keyName, encoding_);
        };
        const auto found = lines ? std::find_if(lines->lines.begin(), lines->lines.end(), named)
                                 : std::vector<Edits::Line>::iterator();
        if (lines && found != lines->lines.end()) {
            std::string* line = &found->text;
            const std::size_t from = parseOwnLine(*line, encoding_).valueBegin;
            removed = std::string_view(*line).substr(from);
            added = valueBytes;
            make = [line, from, &added] { line->replace(from, std::string::npos, added); };
            return;
        }
        added = keyBytes + "=" + valueBytes;
        make = [this, lines, place, &added]() mutable {
            if (!lines)
                lines = &edits_.added[*place];
            // Past the last new line that is no comment, as in the text.
            std::size_t at = lines->lines.size();
            while (at > 0 && parseOwnLine(lines->lines[at - 1].text, encoding_).comment)
                --at;
            const std::size_t next = place ? *place + lines->feeds : text_.size();
            const bool takesFeed = at == lines->lines.size() && lineEnd_ == "\r" && next < text_.size()
                                && text_[next] == '\n';
            lines->lines.insert(lines->lines.begin() + std::ptrdiff_t(at), {added, takesFeed});
            lines->feeds += takesFeed;
        };
    };
    const SectionIndex& index = indexOf(section);
    if (!index.found) {
        const auto named = std::find_if(edits_.sections.begin(), edits_.sections.end(), [&](const Edits::Section& s) {
            return sameName(parseOwnLine(s.header, encoding_).name, sectionName, encoding_);
        });
        if (named != edits_.sections.end()) {
            entryAmong(&named->lines, std::nullopt);
        } else {
            const std::string header = "[" + sectionBytes + "]";
            added = header + keyBytes + "=" + valueBytes; // the line end between is ASCII
            make = [&, header] {
                edits_.sections.push_back({header, Edits::Lines{{Edits::Line{added.substr(header.size())}}}});
            };
        }
    } else if (const std::optional<Entry> entry = findIndexed(text_, encoding_, index, keyName)) {
        // The line keeps its text up to "=" (a key without a value gets one) and its line end.
        const std::size_t from = entry->parsed.hasValue ? entry->parsed.valueBegin : entry->parsed.textEnd;
        const auto known = edits_.replaced.find(entry->line.begin);
        removed = known != edits_.replaced.end() ? std::string_view(known->second.bytes)
                                                 : std::string_view(text_).substr(from, entry->line.end - from);
        added = (entry->parsed.hasValue ? "" : "=") + valueBytes;
        make = [&, from, to = entry->line.end, line = entry->line.begin] {
            edits_.replaced[line] = {from, to, added};
        };
    } else {
        const auto lines = edits_.added.find(index.appendAt);
        entryAmong(lines != edits_.added.end() ? &lines->second : nullptr, index.appendAt);
    }

    // Without a byte-order mark the bytes decide the encoding: a value whose
    // bytes turn the file to the other one would change every other entry.
    // Only the runs of non-ASCII bytes decide, every edit has ASCII bytes (or
    // the text's ends) on both sides, and an ASCII edit keeps them all.
    const Utf8Runs gone = runsOf(removed), come = runsOf(added);
    const Utf8Runs change{edits_.change.illFormed + come.illFormed - gone.illFormed,
                          edits_.change.longCharacters + come.longCharacters - gone.longCharacters};
    if (prefix_.empty() && !(isAscii(removed) && isAscii(added))) {
        // The text's runs are counted only until they settle it: a text read
        // as code page 932 stays so while the writes leave one ill-formed run,
        // and one read as UTF-8 (which has none) while they leave one long
        // character.
        constexpr std::int64_t kAll = std::numeric_limits<std::int64_t>::max();
        const Utf8Runs enough = encoding_ == Encoding::Utf8 ? Utf8Runs{kAll, 1 - change.longCharacters}
                                                            : Utf8Runs{1 - change.illFormed, kAll};
        runsCounted_ = countRuns(text_, runsCounted_, runs_, enough);
        const std::int64_t illFormed = runs_.illFormed + change.illFormed;
        const std::int64_t longCharacters = runs_.longCharacters + change.longCharacters;
        if ((illFormed == 0 && longCharacters > 0) != (encoding_ == Encoding::Utf8))
            return refusal(WriteStatus::ChangesEncoding, firstNonAscii({value, key, section}));
    }
    edits_.change = change;
    make();
    return {};
}

std::size_t Profile::countRuns(std::string_view bytes, std::size_t at, Utf8Runs& runs, const Utf8Runs& enough) {
    for (std::size_t i = nextNonAscii(bytes, at); i < bytes.size(); i = nextNonAscii(bytes, i)) {
        if (runs.illFormed >= enough.illFormed || runs.longCharacters >= enough.longCharacters)
            return i;
        bool wellFormed = true;
        std::int64_t longCharacters = 0;
        for (; i < bytes.size() && (bytes[i] & 0x80) != 0 && wellFormed;) {
            const std::size_t length = wellFormedLength(bytes.substr(i));
            wellFormed = length != 0;
            longCharacters += length >= 3;
            i += length;
        }
        while (i < bytes.size() && (bytes[i] & 0x80) != 0)
            ++i;
        runs.illFormed += !wellFormed;
        runs.longCharacters += wellFormed ? longCharacters : 0;
    }
    return bytes.size();
}

Profile::Utf8Runs Profile::runsOf(std::string_view bytes) {
    constexpr std::int64_t kAll = std::numeric_limits<std::int64_t>::max();
    Utf8Runs runs;
    countRuns(bytes, 0, runs, {kAll, kAll});
    return runs;
}

std::size_t Profile::splicedSize() const {
    std::size_t size = text_.size();
    const auto sizeOf = [&](const Edits::Lines& lines) {
        for (const Edits::Line& line : lines.lines)
            size += line.text.size() + 2 * lineEnd_.size();
    };
    for (const auto& [line, replaced] : edits_.replaced)
        size += replaced.bytes.size();
    for (const auto& [place, lines] : edits_.added)
        sizeOf(lines);
    for (const Edits::Section& section : edits_.sections) {
        size += section.header.size() + 2 * lineEnd_.size();
        sizeOf(section.lines);
    }
    return size;
}

template <class Append>
void Profile::spliceInto(Append&& append) const {
    const std::string_view text = text_;
    bool lineEnded = true; // nothing handed over yet, or what was ends a line
    const auto add = [&](std::string_view piece) {
        if (piece.empty())
            return;
        append(piece);
        lineEnded = endsLine(piece.back());
    };
    const auto addLines = [&](const Edits::Lines& lines) {
        for (const Edits::Line& line : lines.lines) {
            add(line.text);
            add(lineEnd_);
            add(line.takesFeed ? "\n" : "");
        }
    };
    // In the order of the text; at one place a value before the lines added after it.
    std::size_t at = 0;
    auto replaced = edits_.replaced.begin();
    auto added = edits_.added.begin();
    while (replaced != edits_.replaced.end() || added != edits_.added.end()) {
        if (added == edits_.added.end()
            || (replaced != edits_.replaced.end() && replaced->second.from <= added->first)) {
            const Edits::Replaced& edit = replaced++->second;
            add(text.substr(at, edit.from - at));
            add(edit.bytes);
            at = edit.to;
            continue;
        }
        const auto& [place, lines] = *added++;
        add(text.substr(at, place - at));
        if (place > 0 && !endsLine(text[place - 1]))
            add(lineEnd_);
        addLines(lines);
        at = place + lines.feeds;
    }
    add(text.substr(at));
    for (const Edits::Section& section : edits_.sections) {
        if (!lineEnded)
            add(lineEnd_);
        add(section.header);
        add(lineEnd_);
        addLines(section.lines);
    }
}

void Profile::splice() const {
    if (edits_.empty())
        return;
    // Runs counted over the whole text follow the writes; a count that
    // stopped short starts again on the new text.
    const bool counted = runsCounted_ == text_.size();
    std::string text;
    text.reserve(splicedSize());
    spliceInto([&](std::string_view piece) { text += piece; });
    text_ = std::move(text);
    runs_ = counted ? Utf8Runs{runs_.illFormed + edits_.change.illFormed,
                               runs_.longCharacters + edits_.change.longCharacters}
                    : Utf8Runs{};
    runsCounted_ = counted ? text_.size() : 0;
    edits_ = Edits{};
    index_.sections.clear();
}

} // namespace mogu
