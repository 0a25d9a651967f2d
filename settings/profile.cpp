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

Line lineAt(std::string_view text, std::size_t begin) {
    Line line;
    LineScanner(text, begin).next(line);
    return line;
}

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
        // By characters: the second byte of a code page 932 character can be "]".
        std::size_t close = kNowhere;
        for (std::size_t i = 1; i < content.size(); i += charLength(content.substr(i), encoding)) {
            if (content[i] == ']')
                close = i;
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

std::string foldStored(std::string_view stored, Encoding encoding) {
    return foldedName(encoding == Encoding::Cp932 && !isAscii(stored) ? cp932ToUtf8(stored) : std::string(stored));
}

// The same for two names that fold alike; an ASCII name needs no copy.
std::size_t nameHash(std::string_view stored, Encoding encoding) {
    std::size_t hash = 0xcbf29ce484222325ULL;
    const auto add = [&](std::string_view folded) {
        for (const char c : folded)
            hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    };
    if (!isAscii(stored)) {
        add(foldStored(stored, encoding));
        return hash;
    }
    for (const char c : stored)
        hash = (hash ^ static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 0x20 : c)) * 0x100000001b3ULL;
    return hash;
}

// A name asked for, in the file's encoding and folded for comparing.
struct Name {
    std::string stored;
    std::string folded;
    bool ascii = true;
};

std::optional<Name> askedName(std::string_view utf8, Encoding encoding) {
    std::optional<std::string> stored = inEncoding(untilNul(trimBlanks(utf8)), encoding);
    if (!stored)
        return std::nullopt;
    Name name;
    name.stored = std::move(*stored);
    name.folded = foldStored(name.stored, encoding);
    name.ascii = isAscii(name.stored);
    return name;
}

// Folding never makes a non-ASCII character ASCII, nor an ASCII one non-ASCII.
bool sameName(std::string_view stored, const Name& name, Encoding encoding) {
    if (name.ascii) {
        const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 0x20) : c; };
        return stored.size() == name.stored.size()
            && std::equal(stored.begin(), stored.end(), name.stored.begin(),
                          [&](char a, char b) { return upper(a) == upper(b); });
    }
    if (stored == name.stored)
        return true;
    return !isAscii(stored) && foldStored(stored, encoding) == name.folded;
}

// Where an entry is, or would go.
struct Location {
    bool section = false;
    std::size_t appendAt = 0; // one past the section's last entry that is no comment, else its start
    std::optional<Line> entry;
    ParsedLine parsed;
};

// The first section named `section` ("" is what stands before the first
// header) and in it the first entry named `key`.
Location locate(std::string_view text, Encoding encoding, const Name& section, const Name& key) {
    Location at;
    at.section = section.stored.empty();
    LineScanner scanner(text, 0);
    for (Line line; scanner.next(line);) {
        const ParsedLine parsed = parseLine(text, line, encoding);
        if (parsed.kind == ParsedLine::Header) {
            if (at.section)
                break;
            // "[]" names a section that "" never reaches.
            if (!section.stored.empty() && sameName(parsed.name, section, encoding)) {
                at.section = true;
                at.appendAt = line.next;
            }
        } else if (parsed.kind == ParsedLine::Entry && at.section) {
            if (!parsed.comment)
                at.appendAt = line.next;
            if (sameName(parsed.name, key, encoding)) {
                at.entry = line;
                at.parsed = parsed;
                break;
            }
        }
    }
    return at;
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

// The part of a value (or fallback) a read returns: up to a NUL, without one
// pair of outer quotes, cut to `maxBytes` at a character's end. Windows copies
// the text after the opening quote and drops the closing quote only when all
// of it fits; when just the inside fits, its last character goes instead.
std::string_view cutValue(std::string_view raw, const TextRule& rule, std::size_t maxBytes) {
    raw = untilNul(raw);
    const bool quoted = raw.size() >= 2 && (raw.front() == '"' || raw.front() == '\'') && raw.back() == raw.front();
    const std::string_view text = quoted ? raw.substr(1, raw.size() - 2) : raw;
    std::size_t used = 0, before = 0, size = 0;
    while (used < text.size()) {
        const std::size_t length = charLength(text.substr(used), rule.units);
        const std::size_t counted = countedSize(text.substr(used, length), rule);
        if (counted > maxBytes - size)
            return text.substr(0, used);
        size += counted;
        before = used;
        used += length;
    }
    if (quoted && size == maxBytes)
        return text.substr(0, before);
    return text;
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
    const std::string_view view = bytes;
    const Detected detected = detect(view);
    encoding_ = detected.encoding;
    prefix_ = view.substr(0, detected.bomLength);
    if (isUtf16(encoding_)) {
        const std::string_view units = view.substr(2, (view.size() - 2) & ~std::size_t(1));
        text_ = utf16ToUtf8(units, encoding_ == Encoding::Utf16BE);
        tail_ = view.substr(2 + units.size());
    } else if (detected.bomLength > 0) {
        text_ = view.substr(detected.bomLength);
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
    const auto known = index_.find(std::string(section));
    if (known != index_.end())
        return known->second;
    SectionIndex& index = index_[std::string(section)];
    const std::optional<Name> name = askedName(section, encoding_);
    if (!name)
        return index;
    // One pass over the text; the keys of a section are kept only while they
    // take less memory than its bytes.
    const std::size_t limit = text_.size() / 16 + 64;
    index.found = index.complete = name->stored.empty();
    index.end = text_.size();
    LineScanner scanner(text_, 0);
    for (Line line; scanner.next(line);) {
        const ParsedLine parsed = parseLine(text_, line, encoding_);
        if (parsed.kind == ParsedLine::Header) {
            if (index.found) {
                index.end = line.begin;
                break;
            }
            if (!name->stored.empty() && sameName(parsed.name, *name, encoding_)) {
                index.found = index.complete = true;
                index.begin = line.next;
            }
        } else if (parsed.kind == ParsedLine::Entry && index.found && index.complete) {
            // Without the room for its keys a section is read by scanning, as past the limit.
            bool kept = index.keys.size() < limit;
            try {
                if (kept)
                    index.keys.emplace_back(nameHash(parsed.name, encoding_), line.begin);
            } catch (const std::bad_alloc&) {
                kept = false;
            }
            if (!kept) {
                index.complete = false;
                std::vector<std::pair<std::size_t, std::size_t>>().swap(index.keys);
            }
        }
    }
    std::sort(index.keys.begin(), index.keys.end());
    return index;
}

std::string Profile::read(std::string_view section, std::string_view key, std::string_view fallback,
                          std::size_t maxBytes) const {
    const SectionIndex& index = indexOf(section);
    const std::optional<Name> keyName = index.found ? askedName(key, encoding_) : std::nullopt;
    if (keyName) {
        std::optional<ParsedLine> entry;
        if (index.complete) {
            const std::size_t hash = nameHash(keyName->stored, encoding_);
            auto candidate = std::lower_bound(index.keys.begin(), index.keys.end(), std::pair{hash, std::size_t(0)});
            for (; !entry && candidate != index.keys.end() && candidate->first == hash; ++candidate) {
                const ParsedLine parsed = parseLine(text_, lineAt(text_, candidate->second), encoding_);
                if (sameName(parsed.name, *keyName, encoding_))
                    entry = parsed;
            }
        } else {
            LineScanner scanner(text_, index.begin);
            for (Line line; !entry && scanner.next(line) && line.begin < index.end;) {
                const ParsedLine parsed = parseLine(text_, line, encoding_);
                if (parsed.kind == ParsedLine::Entry && sameName(parsed.name, *keyName, encoding_))
                    entry = parsed;
            }
        }
        if (entry && entry->hasValue)
            return valueText(text_, *entry, encoding_, maxBytes);
    }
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
    const Location at = locate(text_, encoding_, *sectionName, *keyName);

    const std::string_view text = text_;
    const std::string_view lineEnd = lineEndOf(text);
    std::string next;
    bool asciiEdit = true; // only ASCII bytes go and come, next to ASCII bytes
    if (at.entry) {
        // The line keeps its text up to "=" (a key without a value gets one) and its line end.
        const std::size_t from = at.parsed.hasValue ? at.parsed.valueBegin : at.parsed.textEnd;
        const std::string_view equals = at.parsed.hasValue ? "" : "=";
        asciiEdit = isAscii(*valueBytes) && isAscii(text.substr(from, at.entry->end - from));
        next.reserve(text.size() + equals.size() + valueBytes->size());
        next.append(text.substr(0, from)).append(equals).append(*valueBytes).append(text.substr(at.entry->end));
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
    index_.clear();
    return {};
}

std::string readProfileBytes(std::string_view bytes, std::string_view section, std::string_view key,
                             std::string_view fallback, std::size_t maxBytes) {
    // One pass, and a copy only for UTF-16.
    const Detected detected = detect(bytes);
    const Encoding encoding = detected.encoding;
    std::string converted;
    if (isUtf16(encoding))
        converted = Profile(std::string(bytes)).text_;
    const std::string_view text = isUtf16(encoding) ? std::string_view(converted) : bytes.substr(detected.bomLength);
    const std::optional<Name> sectionName = askedName(section, encoding);
    const std::optional<Name> keyName = askedName(key, encoding);
    if (sectionName && keyName) {
        const Location at = locate(text, encoding, *sectionName, *keyName);
        if (at.entry && at.parsed.hasValue)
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
