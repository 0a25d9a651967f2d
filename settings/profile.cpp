#include "settings/profile.h"

#include "settings/codepage.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>

namespace mogu {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
constexpr std::size_t kNowhere = std::string_view::npos;

// Ctrl-Z, the old end-of-file mark, counts as a blank too.
constexpr bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1A'; }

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

// Names and values are C strings to the Windows functions.
std::string_view untilNul(std::string_view text) { return text.substr(0, text.find('\0')); }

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
    return utf8UnitLength(bytes);
}

// Text without a byte-order mark is UTF-8 when it is well-formed throughout
// and holds a character of three or four bytes: Japanese UTF-8 always does,
// while code page 932 text seldom passes as UTF-8 at all, and its halfwidth
// katakana at best as two-byte characters ("ﾃｽ" is "ý").
bool readsAsUtf8(std::string_view bytes) {
    bool longCharacter = false;
    for (std::size_t i = 0; i < bytes.size();) {
        // Eight ASCII bytes at a time.
        std::uint64_t eight = 0;
        if (i + 8 <= bytes.size() && (std::memcpy(&eight, bytes.data() + i, 8), (eight & 0x8080808080808080ULL) == 0)) {
            i += 8;
            continue;
        }
        if ((bytes[i] & 0x80) == 0) {
            ++i;
            continue;
        }
        const std::size_t length = utf8CharLength(bytes.substr(i));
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
    LineScanner(std::string_view text, std::size_t start) : text_(text), pos_(start) {}

    bool next(Line& line) {
        if (pos_ >= text_.size())
            return false;
        if (cr_ < pos_ || cr_ == kNowhere)
            cr_ = std::min(text_.find('\r', pos_), text_.size());
        if (lf_ < pos_ || lf_ == kNowhere)
            lf_ = std::min(text_.find('\n', pos_), text_.size());
        const std::size_t end = std::min(cr_, lf_);
        std::size_t next = end;
        if (end < text_.size())
            next += (text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n') ? 2 : 1;
        line = {pos_, end, next};
        pos_ = next;
        return true;
    }

private:
    std::string_view text_;
    std::size_t pos_;
    std::size_t cr_ = kNowhere;
    std::size_t lf_ = kNowhere;
};

struct ParsedLine {
    enum Kind { Blank, Header, Entry } kind = Blank;
    std::string_view name;      // as stored, up to a NUL
    bool hasValue = false;      // the line holds "="
    bool comment = false;       // the line starts with ";"
    std::size_t valueBegin = 0; // in the text: one past the "="
    std::size_t textEnd = 0;    // in the text: one past the line's last non-blank
};

ParsedLine parseLine(std::string_view text, const Line& line, Encoding encoding) {
    const std::string_view content = trimBlanks(text.substr(line.begin, line.end - line.begin));
    ParsedLine parsed;
    if (content.empty())
        return parsed;
    const std::size_t offset = static_cast<std::size_t>(content.data() - text.data());
    parsed.textEnd = offset + content.size();
    if (content.front() == '[') {
        // By characters in code page 932, whose second bytes can be "]"; no
        // byte of a UTF-8 character, well-formed or not, is one.
        std::size_t close = content.rfind(']');
        if (encoding == Encoding::Cp932 && close != kNowhere) {
            close = kNowhere;
            for (std::size_t i = 1; i < content.size(); i += cp932CharLength(content.substr(i))) {
                if (content[i] == ']')
                    close = i;
            }
        }
        if (close != kNowhere) {
            parsed.kind = ParsedLine::Header;
            parsed.name = untilNul(trimBlanks(content.substr(1, close - 1)));
            return parsed;
        }
    }
    parsed.kind = ParsedLine::Entry;
    parsed.comment = content.front() == ';';
    const std::size_t equals = content.find('='); // 0x3D is never the second byte of a character
    if (equals == kNowhere) {
        parsed.name = untilNul(content);
        return parsed;
    }
    parsed.name = untilNul(dropTrailingBlanks(content.substr(0, equals)));
    parsed.hasValue = true;
    parsed.valueBegin = offset + equals + 1;
    return parsed;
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

// The characters a name's hash covers: enough to tell the names of a file
// apart, while a huge name costs no more than a short one.
constexpr std::size_t kHashedCharacters = 32;

// A hash of a name's first characters, folded, and of whether more follow:
// names that are the same hash alike.
std::uint64_t nameHash(std::string_view stored, Encoding encoding) {
    const auto characterAt = encoding == Encoding::Cp932 ? cp932CharacterAt : utf8CharacterAt;
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (std::size_t n = 0; n < kHashedCharacters && !stored.empty(); ++n) {
        const unsigned char first = static_cast<unsigned char>(stored.front());
        Character character{first >= 'a' && first <= 'z' ? first - 0x20u : first, 1};
        if (first >= 0x80) {
            character = characterAt(stored);
            character.code = upperCase(character.code);
        }
        hash = (hash ^ character.code) * 0x100000001b3ULL;
        stored.remove_prefix(character.length);
    }
    hash ^= stored.empty() ? 0 : 0x200000; // past any code point
    // Mixed, so that the low bits the filters take depend on every character.
    hash = (hash ^ (hash >> 33)) * 0xff51afd7ed558ccdULL;
    hash = (hash ^ (hash >> 33)) * 0xc4ceb9fe1a85ec53ULL;
    return hash ^ (hash >> 33);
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
    name.hash = nameHash(name.stored, encoding);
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

// An entry of a section, found by one walk; for a write, also where a new
// entry goes: one past the section's last entry that is no comment, else
// right after its header.
struct Found {
    bool section = false;
    std::size_t appendAt = 0;
    std::optional<Line> line;
    ParsedLine parsed;
};

Found findEntry(std::string_view text, Encoding encoding, const Name& section, const Name& key) {
    Found found;
    const std::optional<std::size_t> start = sectionStart(text, encoding, section);
    if (!start)
        return found;
    found.section = true;
    found.appendAt = *start;
    walkEntries(text, encoding, *start, text.size(), [&](const Line& line, const ParsedLine& parsed) {
        if (!parsed.comment)
            found.appendAt = line.next;
        if (!sameName(parsed.name, key, encoding))
            return true;
        found.line = line;
        found.parsed = parsed;
        return false;
    });
    return found;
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

WriteResult refusal(WriteStatus status, std::string message, std::string badCharacter) {
    WriteResult result;
    result.status = status;
    result.message = std::move(message);
    result.badCharacter = std::move(badCharacter);
    return result;
}

// Keys that would change the file's structure: "=" would end the key early,
// and a key starting with "[" can read as a header.
std::optional<WriteResult> checkKey(std::string_view key) {
    if (key.find('=') != kNowhere)
        return refusal(WriteStatus::Unencodable, "a key cannot hold \"=\"", "=");
    if (key.starts_with('['))
        return refusal(WriteStatus::Unencodable, "a key cannot start with \"[\"", "[");
    return std::nullopt;
}

std::string firstNonAscii(std::initializer_list<std::string_view> texts) {
    for (const std::string_view text : texts) {
        const auto found = std::find_if(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; });
        if (found != text.end()) {
            const std::string_view rest = text.substr(static_cast<std::size_t>(found - text.begin()));
            return std::string(rest.substr(0, std::max<std::size_t>(utf8CharLength(rest), 1)));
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

// A block holds 32 entries, or fewer when its lines grow past 4 KB: a read
// that looks into a block reads its lines up to the entry it finds, and a
// long line gets a block of its own from the entry after it on.
constexpr std::size_t kBlockEntries = 32;
constexpr std::size_t kBlockBytes = 4096;

// Where a name's hash sets its bits in a block's filter: four bits of one of
// its eight words, so that a name costs one word to set and to test.
struct FilterBits {
    unsigned word;
    std::uint64_t mask;
};

FilterBits filterBits(std::uint64_t hash) {
    FilterBits bits{static_cast<unsigned>(hash & 7), 0};
    for (int k = 0; k < 4; ++k)
        bits.mask |= std::uint64_t(1) << ((hash >> (3 + 6 * k)) & 63);
    return bits;
}

} // namespace

std::string unstorableCharacter(std::string_view text, Encoding encoding) {
    const std::size_t bad = text.find_first_of(std::string_view("\r\n\0", 3));
    if (bad != kNowhere)
        return std::string(1, text[bad]);
    std::string character;
    if (!inEncoding(text, encoding, &character))
        return character;
    return {};
}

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
    if (isUtf16(encoding_))
        return prefix_ + utf8ToUtf16(text_, encoding_ == Encoding::Utf16BE) + tail_;
    return prefix_ + text_;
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
    index.begin = *start;
    // Room for the most blocks the rest of the text can fill (every entry
    // takes two bytes at least), asked for without throwing: only the pages
    // the blocks use are ever touched.
    const std::size_t rest = text_.size() - *start;
    const std::size_t most = rest / (2 * kBlockEntries) + rest / kBlockBytes + 2;
    index.blocks.reset(new (std::nothrow) KeyBlock[most]);
    std::size_t inBlock = kBlockEntries;
    index.end = *walkEntries(text_, encoding_, *start, text_.size(), [&](const Line& line, const ParsedLine& parsed) {
        if (!index.blocks)
            return true;
        if (inBlock == kBlockEntries || line.begin - index.blocks[index.blockCount - 1].begin > kBlockBytes) {
            index.blocks[index.blockCount++] = KeyBlock{{}, line.begin};
            inBlock = 0;
        }
        ++inBlock;
        KeyBlock& block = index.blocks[index.blockCount - 1];
        const FilterBits bits = filterBits(nameHash(parsed.name, encoding_));
        block.filter[bits.word] |= bits.mask;
        return true;
    });
    return index;
}

std::string Profile::read(std::string_view section, std::string_view key, std::string_view fallback,
                          std::size_t maxBytes) const {
    const SectionIndex& index = indexOf(section);
    const std::optional<Name> keyName = index.found ? askedName(key, encoding_) : std::nullopt;
    if (!keyName)
        return fallbackText(fallback, encoding_, maxBytes);
    std::optional<ParsedLine> entry;
    const auto match = [&](const Line&, const ParsedLine& parsed) {
        if (sameName(parsed.name, *keyName, encoding_))
            entry = parsed;
        return !entry;
    };
    if (!index.blocks) {
        walkEntries(text_, encoding_, index.begin, index.end, match);
    } else {
        const FilterBits bits = filterBits(keyName->hash);
        for (std::size_t b = 0; !entry && b < index.blockCount; ++b) {
            const KeyBlock& block = index.blocks[b];
            if ((block.filter[bits.word] & bits.mask) == bits.mask)
                walkEntries(text_, encoding_, block.begin,
                            b + 1 < index.blockCount ? index.blocks[b + 1].begin : index.end, match);
        }
    }
    if (entry && entry->hasValue)
        return valueText(text_, *entry, encoding_, maxBytes);
    return fallbackText(fallback, encoding_, maxBytes);
}

WriteResult Profile::put(std::string_view section, std::string_view key, std::string_view value) {
    section = dropLeadingBlanks(section);
    key = dropLeadingBlanks(key);
    value = dropLeadingBlanks(value);
    for (const std::string_view text : {section, key, value}) {
        std::string bad = unstorableCharacter(text, encoding_);
        if (bad.empty())
            continue;
        const bool lineBreak = bad == "\r" || bad == "\n" || bad == std::string_view("\0", 1);
        return refusal(WriteStatus::Unencodable,
                       lineBreak                      ? "a profile entry cannot hold a line break or NUL"
                       : encoding_ == Encoding::Cp932 ? "\"" + bad + "\" cannot be stored in code page 932"
                                                      : "the text is not well-formed UTF-8",
                       std::move(bad));
    }
    if (auto refused = checkKey(key))
        return *refused;
    const std::optional<std::string> sectionBytes = inEncoding(section, encoding_);
    const std::optional<std::string> keyBytes = inEncoding(key, encoding_);
    const std::optional<std::string> valueBytes = inEncoding(value, encoding_);
    const std::optional<Name> sectionName = askedName(section, encoding_);
    const std::optional<Name> keyName = askedName(key, encoding_);
    const Found at = findEntry(text_, encoding_, *sectionName, *keyName);

    const std::string_view text = text_;
    const std::string_view lineEnd = lineEndOf(text);
    std::string next;
    bool asciiEdit = true; // only ASCII bytes go and come, next to ASCII bytes
    if (at.line) {
        // The line keeps its text up to "=" (a key without a value gets one) and its line end.
        const std::size_t from = at.parsed.hasValue ? at.parsed.valueBegin : at.parsed.textEnd;
        const std::string_view equals = at.parsed.hasValue ? "" : "=";
        asciiEdit = isAscii(*valueBytes) && isAscii(text.substr(from, at.line->end - from));
        next.reserve(text.size() + equals.size() + valueBytes->size());
        next.append(text.substr(0, from)).append(equals).append(*valueBytes).append(text.substr(at.line->end));
    } else {
        std::string added = *keyBytes + "=" + *valueBytes + std::string(lineEnd);
        std::size_t pos = at.appendAt;
        if (!at.section) {
            pos = text.size();
            added = "[" + *sectionBytes + "]" + std::string(lineEnd) + added;
        }
        if (pos > 0 && text[pos - 1] != '\n' && text[pos - 1] != '\r')
            added = std::string(lineEnd) + added;
        asciiEdit = isAscii(added);
        next.reserve(text.size() + added.size());
        next.append(text.substr(0, pos)).append(added).append(text.substr(pos));
    }
    // Without a byte-order mark the bytes decide the encoding: a value whose
    // bytes turn the file to the other one would change every other entry.
    // Only the runs of non-ASCII bytes decide, and an ASCII edit keeps them.
    if (prefix_.empty() && !asciiEdit && readsAsUtf8(next) != (encoding_ == Encoding::Utf8))
        return refusal(WriteStatus::ChangesEncoding,
                       encoding_ == Encoding::Utf8 ? "the file would then read as code page 932"
                                                   : "the file would then read as UTF-8",
                       firstNonAscii({value, key, section}));
    text_ = std::move(next);
    index_.sections.clear();
    return {};
}

std::string readProfileBytes(std::string_view bytes, std::string_view section, std::string_view key,
                             std::string_view fallback, std::size_t maxBytes) {
    // One pass, and a copy only for UTF-16.
    const Detected detected = detect(bytes);
    const Encoding encoding = detected.encoding;
    std::string converted;
    const std::string_view text = textOf(bytes, detected, converted);
    const std::optional<Name> sectionName = askedName(section, encoding);
    const std::optional<Name> keyName = askedName(key, encoding);
    if (sectionName && keyName) {
        const Found at = findEntry(text, encoding, *sectionName, *keyName);
        if (at.line && at.parsed.hasValue)
            return valueText(text, at.parsed, encoding, maxBytes);
    }
    return fallbackText(fallback, encoding, maxBytes);
}

ProfileEdit editProfileBytes(std::string_view bytes, std::string_view section, std::string_view key,
                             std::string_view value) {
    Profile profile{std::string(bytes)};
    WriteResult result = profile.put(section, key, value);
    std::string after = result ? profile.bytes() : std::string(bytes);
    return {std::move(result), std::move(after)};
}

} // namespace mogu
