#include "settings/profile.h"

#include "settings/codepage.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace mogu {
namespace {

enum class Encoding { Cp932, Utf8 };

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// An ill-formed byte counts as a character of its own.
std::size_t charLength(std::string_view bytes, Encoding encoding) {
    if (encoding == Encoding::Cp932)
        return cp932CharLength(bytes);
    return bytes.empty() ? 0 : std::max<std::size_t>(utf8CharLength(bytes), 1);
}

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Letters match in either case, but only as characters of their own: the trail
// byte of a double-byte character must match exactly.
bool sameName(std::string_view a, std::string_view b, Encoding encoding) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size();) {
        const std::size_t length = encoding == Encoding::Cp932 ? cp932CharLength(a.substr(i)) : 1;
        if (length == 1 ? asciiLower(a[i]) != asciiLower(b[i]) : a.substr(i, length) != b.substr(i, length))
            return false;
        i += length;
    }
    return true;
}

struct Line {
    std::size_t begin; // first byte of the line's text
    std::size_t end;   // one past its text, where its line end starts
    std::size_t next;  // one past its line end
};

// Splits text at CRLF, LF or CR; both searches only move forward, so a whole
// file costs one pass however its lines end.
class LineScanner {
public:
    LineScanner(std::string_view text, std::size_t start) : text_(text), pos_(start) {}

    bool next(Line& line) {
        if (pos_ >= text_.size())
            return false;
        if (cr_ < pos_ || cr_ == kUnknown)
            cr_ = std::min(text_.find('\r', pos_), text_.size());
        if (lf_ < pos_ || lf_ == kUnknown)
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
    static constexpr std::size_t kUnknown = std::string_view::npos;
    std::string_view text_;
    std::size_t pos_;
    std::size_t cr_ = kUnknown;
    std::size_t lf_ = kUnknown;
};

struct ParsedLine {
    enum Kind { Other, Section, Entry } kind = Other;
    std::string_view name;
    std::size_t valueOffset = 0; // for an entry: where its value starts, one past the "="
};

ParsedLine parseLine(std::string_view line, Encoding encoding) {
    const std::string_view text = trimBlanks(line);
    const std::size_t indent = static_cast<std::size_t>(text.data() - line.data());
    if (text.empty() || text.front() == ';')
        return {};
    if (text.front() == '[') {
        std::size_t end = 1;
        while (end < text.size() && text[end] != ']')
            end += charLength(text.substr(end), encoding);
        return {ParsedLine::Section, trimBlanks(text.substr(1, end - 1)), 0};
    }
    const std::size_t equals = text.find('='); // 0x3D is never a trail byte
    if (equals == std::string_view::npos)
        return {};
    return {ParsedLine::Entry, trimBlanks(text.substr(0, equals)), indent + equals + 1};
}

struct Profile {
    std::string bytes;
    Encoding encoding = Encoding::Cp932;
    std::size_t bodyStart = 0; // past a byte-order mark
};

Encoding encodingOf(std::string_view bytes) {
    if (bytes.starts_with(kBom))
        return Encoding::Utf8;
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p < end && (*p & 0x80) == 0)
        ++p;
    const bool utf8 = p < end && isValidUtf8(std::string_view(p, static_cast<std::size_t>(end - p)));
    return utf8 ? Encoding::Utf8 : Encoding::Cp932;
}

void detectEncoding(Profile& profile) {
    profile.encoding = encodingOf(profile.bytes);
    profile.bodyStart = profile.bytes.starts_with(kBom) ? kBom.size() : 0;
}

struct Match {
    std::optional<Line> section;
    std::optional<Line> lastEntry; // the section's last entry line
    std::optional<Line> entry;
    std::size_t valueBegin = 0;
};

// Finds the first section named `section` and the first entry named `key` in it.
Match findEntry(const Profile& profile, std::string_view section, std::string_view key) {
    const std::string_view text = profile.bytes;
    Match match;
    LineScanner scanner(text, profile.bodyStart);
    for (Line line; scanner.next(line);) {
        const ParsedLine parsed = parseLine(text.substr(line.begin, line.end - line.begin), profile.encoding);
        if (parsed.kind == ParsedLine::Section) {
            if (match.section)
                break;
            if (sameName(parsed.name, section, profile.encoding))
                match.section = line;
        } else if (parsed.kind == ParsedLine::Entry && match.section) {
            match.lastEntry = line;
            if (sameName(parsed.name, key, profile.encoding)) {
                match.entry = line;
                match.valueBegin = line.begin + parsed.valueOffset;
                break;
            }
        }
    }
    return match;
}

// The longest start of `bytes` made of whole characters that fits in `maxBytes`.
std::size_t fittingLength(std::string_view bytes, Encoding encoding, std::size_t maxBytes) {
    std::size_t used = 0;
    while (used < bytes.size()) {
        const std::size_t length = charLength(bytes.substr(used), encoding);
        if (length > maxBytes - used)
            break;
        used += length;
    }
    return used;
}

std::string withReplacements(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const std::size_t length = utf8CharLength(utf8);
        if (length == 0) {
            out += kReplacement;
            utf8.remove_prefix(1);
        } else {
            out += utf8.substr(0, length);
            utf8.remove_prefix(length);
        }
    }
    return out;
}

std::string decodeValue(std::string_view raw, Encoding encoding, std::size_t maxBytes) {
    raw = trimBlanks(raw);
    if (raw.size() >= 2 && (raw.front() == '"' || raw.front() == '\'') && raw.back() == raw.front())
        raw = raw.substr(1, raw.size() - 2);
    raw = raw.substr(0, raw.find('\0')); // the value is a C string to the reader
    raw = raw.substr(0, fittingLength(raw, encoding, maxBytes));
    return encoding == Encoding::Cp932 ? cp932ToUtf8(raw) : withReplacements(raw);
}

// The fallback is cut as if it stood in the file; a character that code page
// 932 cannot hold counts by its UTF-8 length.
std::string cutFallback(std::string_view fallback, Encoding encoding, std::size_t maxBytes) {
    std::size_t used = 0;
    std::size_t stored = 0;
    while (used < fallback.size()) {
        const std::size_t length = std::max<std::size_t>(utf8CharLength(fallback.substr(used)), 1);
        std::size_t size = length;
        if (encoding == Encoding::Cp932 && length > 1) {
            if (const auto bytes = utf8ToCp932(fallback.substr(used, length)))
                size = bytes->size();
        }
        if (size > maxBytes - stored)
            break;
        stored += size;
        used += length;
    }
    return std::string(fallback.substr(0, used));
}

struct FileContents {
    int error = 0;        // errno of a failed open or read
    bool regular = false; // false for a directory, device, pipe or socket
    struct stat status {};
    std::string bytes;
};

// Opening without blocking and reading only regular files keeps a FIFO or
// /dev/zero from hanging the reader.
FileContents readWholeFile(const std::string& path) {
    FileContents file;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        file.error = errno;
        return file;
    }
    if (fstat(fd, &file.status) != 0) {
        file.error = errno;
    } else if (S_ISREG(file.status.st_mode)) {
        file.regular = true;
        file.bytes.reserve(static_cast<std::size_t>(file.status.st_size));
        char buffer[65536];
        for (;;) {
            const ssize_t got = read(fd, buffer, sizeof buffer);
            if (got > 0) {
                file.bytes.append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0) {
                break;
            } else if (errno != EINTR) {
                file.error = errno;
                break;
            }
        }
    }
    close(fd);
    return file;
}

WriteResult failure(WriteStatus status, std::string message, std::string badCharacter = {}) {
    return {status, std::move(message), std::move(badCharacter)};
}

WriteResult ioError(const std::string& what, int error) {
    WriteResult result = failure(WriteStatus::IoError, what + ": " + std::strerror(error));
    result.systemError = error;
    return result;
}

// Texts that would change the file's structure: a line break starts a new
// line, and "]" or "=" would end a name early.
std::optional<WriteResult> checkStructure(std::string_view section, std::string_view key, std::string_view value) {
    for (const std::string_view text : {section, key, value}) {
        const std::size_t bad = text.find_first_of(std::string_view("\r\n\0", 3));
        if (bad != std::string_view::npos)
            return failure(WriteStatus::Unencodable, "a profile entry cannot hold a line break or NUL",
                           std::string(1, text[bad]));
    }
    if (section.find(']') != std::string_view::npos)
        return failure(WriteStatus::Unencodable, "a section name cannot hold \"]\"", "]");
    if (key.find('=') != std::string_view::npos)
        return failure(WriteStatus::Unencodable, "a key cannot hold \"=\"", "=");
    if (!key.empty() && (key.front() == '[' || key.front() == ';'))
        return failure(WriteStatus::Unencodable, "a key cannot start with \"[\" or \";\"", std::string(1, key.front()));
    return std::nullopt;
}

// The text as the file's bytes, or nothing when the file's encoding cannot hold it.
std::optional<std::string> inEncoding(std::string_view text, Encoding encoding, std::string* bad = nullptr) {
    if (encoding == Encoding::Cp932)
        return utf8ToCp932(text, bad);
    if (isValidUtf8(text))
        return std::string(text);
    if (bad)
        *bad = kReplacement;
    return std::nullopt;
}

// New lines follow the first line end of the file.
std::string_view lineEndOf(std::string_view text) {
    const std::size_t at = text.find_first_of("\r\n");
    if (at == std::string_view::npos)
        return "\r\n";
    if (text[at] == '\n')
        return "\n";
    return at + 1 < text.size() && text[at + 1] == '\n' ? "\r\n" : "\r";
}

std::string folderPrefix(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Replacing a link with a file would cut it off from its target.
std::string resolveLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        char target[PATH_MAX];
        const ssize_t length = readlink(path.c_str(), target, sizeof target);
        if (length < 0 || static_cast<std::size_t>(length) >= sizeof target)
            break; // not a link (or not there): open() reports anything else
        const std::string link(target, static_cast<std::size_t>(length));
        path = link.starts_with('/') ? link : folderPrefix(path) + link;
    }
    return path;
}

mode_t currentUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The new file is in place; a folder that cannot be flushed changes nothing
// the caller can act on.
void flushFolder(const std::string& folder) {
    const int folderFd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        fsync(folderFd);
        close(folderFd);
    }
}

// A hidden file beside `path` holding `contents` with `mode`, flushed to disk;
// its name, or the failure (after which nothing is left behind).
WriteResult writeTemporary(const std::string& path, std::string_view contents, mode_t mode, std::string& temporary) {
    const std::string folder = folderPrefix(path);
    temporary = folder + "." + path.substr(folder.size()) + ".XXXXXX";
    int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return ioError("cannot create a temporary file in " + (folder.empty() ? "." : folder), errno);
    const auto abandon = [&](const std::string& what) {
        const int error = errno;
        if (fd >= 0)
            close(fd);
        unlink(temporary.c_str());
        return ioError(what, error);
    };
    if (!writeAll(fd, contents))
        return abandon("cannot write " + temporary);
    if (fchmod(fd, mode) != 0)
        return abandon("cannot set the permissions of " + temporary);
    if (fsync(fd) != 0)
        return abandon("cannot flush " + temporary);
    const int closed = close(fd);
    fd = -1;
    if (closed != 0)
        return abandon("cannot write " + temporary);
    return {};
}

// Writes a temporary beside the file and renames it over the file, so that a
// crash or a full disk leaves either the old file or the new one, never a mix.
WriteResult replaceFile(const std::string& path, std::string_view contents, mode_t mode) {
    std::string temporary;
    if (WriteResult written = writeTemporary(path, contents, mode, temporary); !written)
        return written;
    if (rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        return ioError("cannot replace " + path, error);
    }
    flushFolder(folderPrefix(path));
    return {};
}

// The file a write to `path` would replace, read whole, with the mode the
// replacement takes; or why it cannot be replaced.
struct Replaceable {
    std::string target;
    FileContents file;
    bool exists = false;
    mode_t mode = 0;
};

std::optional<WriteResult> openReplaceable(const std::string& path, Replaceable& out) {
    out.target = resolveLinks(path);
    out.file = readWholeFile(out.target);
    out.exists = out.file.error != ENOENT;
    if (out.exists) {
        if (out.file.error != 0)
            return ioError("cannot read " + out.target, out.file.error);
        if (!out.file.regular)
            return failure(WriteStatus::IoError, out.target + " is not a regular file");
        if (access(out.target.c_str(), W_OK) != 0)
            return ioError("cannot write " + out.target, errno);
    }
    out.mode = out.exists ? (out.file.status.st_mode & 07777) : (0666 & ~currentUmask());
    return std::nullopt;
}

} // namespace

std::string readProfileString(const std::string& path, std::string_view section, std::string_view key,
                              std::string_view fallback, std::size_t maxBytes) {
    FileContents file = readWholeFile(path);
    if (file.error != 0 || !file.regular)
        return cutFallback(fallback, Encoding::Cp932, maxBytes);
    Profile profile{std::move(file.bytes)};
    detectEncoding(profile);
    const auto sectionBytes = inEncoding(trimBlanks(section), profile.encoding);
    const auto keyBytes = inEncoding(trimBlanks(key), profile.encoding);
    if (sectionBytes && keyBytes) {
        const Match match = findEntry(profile, *sectionBytes, *keyBytes);
        if (match.entry) {
            const std::string_view text = profile.bytes;
            return decodeValue(text.substr(match.valueBegin, match.entry->end - match.valueBegin),
                               profile.encoding, maxBytes);
        }
    }
    return cutFallback(fallback, profile.encoding, maxBytes);
}

WriteResult writeProfileString(const std::string& path, std::string_view section, std::string_view key,
                               std::string_view value) {
    section = trimBlanks(section);
    key = trimBlanks(key);
    if (auto refused = checkStructure(section, key, value))
        return *refused;

    Replaceable old;
    if (auto refused = openReplaceable(path, old))
        return *refused;
    Profile profile{std::move(old.file.bytes)};
    if (old.exists)
        detectEncoding(profile);

    std::string bad;
    std::optional<std::string> sectionBytes, keyBytes, valueBytes;
    if (!(sectionBytes = inEncoding(section, profile.encoding, &bad))
        || !(keyBytes = inEncoding(key, profile.encoding, &bad))
        || !(valueBytes = inEncoding(value, profile.encoding, &bad))) {
        return failure(WriteStatus::Unencodable,
                       profile.encoding == Encoding::Cp932 ? "\"" + bad + "\" cannot be stored in code page 932"
                                                           : "the text is not well-formed UTF-8",
                       bad);
    }

    const std::string_view text = profile.bytes;
    const std::string_view lineEnd = lineEndOf(text.substr(profile.bodyStart));
    const Match match = findEntry(profile, *sectionBytes, *keyBytes);
    std::string contents;
    if (match.entry) {
        contents.reserve(text.size() + valueBytes->size());
        contents.append(text.substr(0, match.valueBegin));
        contents.append(*valueBytes);
        contents.append(text.substr(match.entry->end));
    } else {
        std::string added = *keyBytes + "=" + *valueBytes + std::string(lineEnd);
        std::size_t at = text.size();
        if (match.section)
            at = (match.lastEntry ? *match.lastEntry : *match.section).next;
        else
            added = "[" + *sectionBytes + "]" + std::string(lineEnd) + added;
        const bool lineIsOpen = at > profile.bodyStart && text[at - 1] != '\n' && text[at - 1] != '\r';
        if (lineIsOpen)
            added = std::string(lineEnd) + added;
        contents.reserve(text.size() + added.size());
        contents.append(text.substr(0, at));
        contents.append(added);
        contents.append(text.substr(at));
    }
    // Code page 932 bytes can happen to form valid UTF-8 (halfwidth "ﾃｽ" is "ý"):
    // such a file would read back as other text.
    if (profile.encoding == Encoding::Cp932 && encodingOf(contents) != Encoding::Cp932) {
        const auto nonAscii = std::find_if(value.begin(), value.end(), [](char c) { return (c & 0x80) != 0; });
        const std::string_view rest = value.substr(static_cast<std::size_t>(nonAscii - value.begin()));
        return failure(WriteStatus::Unencodable, "the file would then read as UTF-8",
                       std::string(rest.substr(0, utf8CharLength(rest))));
    }
    return replaceFile(old.target, contents, old.mode);
}

ProfileBatch::ProfileBatch(std::string path) : path_(std::move(path)) {}

ProfileBatch::~ProfileBatch() {
    if (!staging_.empty())
        unlink(staging_.c_str());
}

WriteResult ProfileBatch::begin() {
    if (!staging_.empty()) {
        unlink(staging_.c_str());
        staging_.clear();
    }
    Replaceable old;
    if (auto refused = openReplaceable(path_, old))
        return *refused;
    // The copy is private to the writer until it replaces the file.
    std::string staging;
    if (WriteResult copied = writeTemporary(old.target, old.file.bytes, 0600, staging); !copied)
        return copied;
    target_ = old.target;
    staging_ = std::move(staging);
    mode_ = old.mode;
    return {};
}

WriteResult ProfileBatch::commit() {
    if (staging_.empty())
        return failure(WriteStatus::IoError, "nothing was staged for " + path_);
    if (chmod(staging_.c_str(), static_cast<mode_t>(mode_)) != 0)
        return ioError("cannot set the permissions of " + staging_, errno);
    if (rename(staging_.c_str(), target_.c_str()) != 0)
        return ioError("cannot replace " + target_, errno);
    staging_.clear();
    flushFolder(folderPrefix(target_));
    return {};
}

} // namespace mogu
