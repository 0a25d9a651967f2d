#pragma once
// Windows-style profile (INI) files held as bytes: reads and edits of single
// entries by the rules of the Windows profile functions, so files stay
// interchangeable, with no disk in sight (settings/profilefile.h puts files on
// disk). All texts crossing this interface are UTF-8; the bytes are code page
// 932 unless they are UTF-8 or UTF-16 already.
#include "settings/keyindex.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mogu {

// The bytes a read returns at most, measured as stored (a double-byte
// character counts 2): the 128-byte buffer the programs read into.
inline constexpr std::size_t kReadBytes = 127;

enum class Encoding { Cp932, Utf8, Utf16LE, Utf16BE };

enum class WriteStatus {
    Ok,
    // A text holds a character the file cannot store there: one outside the
    // file's encoding, a line break or NUL anywhere, "=" in the key or "[" at
    // its start. Nothing is written.
    Unencodable,
    // The bytes of the value would make the whole file read in another
    // encoding, and so change every other entry's text. Nothing is written.
    ChangesEncoding,
    TooLarge, // the file is larger than a settings file can be (kMaxProfileBytes)
    // The file, or what its symbolic link leads to, is no regular file but a
    // device, a FIFO or a socket (a folder is an IoError, EISDIR).
    NotAFile,
    // The file's permissions keep the writer from changing it: it is
    // read-only, to every user or to this one (a folder or file system that
    // refuses writes is an IoError). systemError holds EACCES or EPERM.
    ReadOnly,
    Busy,    // another writer held the file for longer than a writer waits
    IoError, // the file or its folder could not be read, written or replaced
};

// How a write ended: the status, and what the programs' messages name besides it.
struct WriteResult {
    WriteStatus status = WriteStatus::Ok;
    std::string badCharacter; // for Unencodable and ChangesEncoding: the first character at fault
    int systemError = 0;      // for IoError: the errno behind it, when there is one
    std::uint64_t fileSize = 0; // for TooLarge: the size of the file
    explicit operator bool() const { return status == WriteStatus::Ok; }
};

// The bytes of one profile file, parsed once. A read answers the way the
// Windows functions do:
// - names match as characters (code page 932's two codes of one character are
//   one name) without regard to case, and end at a NUL byte;
// - blanks (space, tab, vertical tab, form feed and Ctrl-Z) around names and
//   values are dropped;
// - the first section of a name counts, and in it the first key; a line
//   without "=" is a key without a value, a line starting with ";" a key like
//   any other; the section "" is what stands before the first header;
// - a header ends at the last "]" of its line;
// - a value ends at a NUL byte, then loses one pair of outer quotes, and is
//   cut to `maxBytes` as stored without splitting a character; bytes that
//   form no character read as U+FFFD. As in Windows, a quoted value is first
//   cut to `maxBytes` characters (UTF-16 units), its closing quote needing
//   room too, so that one of exactly `maxBytes` characters loses its last;
// - a missing entry, or one without a value, answers `fallback` without its
//   trailing spaces, with the same quote and cut rules.
//
// The first read of a section indexes it in one pass over the text, however
// many keys it holds, and later reads of it look only at the few lines the
// index points to. Writes are found the same way and kept aside: each is
// decided (made or refused) when it is put, as if every earlier one stood in
// the text, and all of them are spliced in by one pass over the text when
// the bytes, or a read, are asked for.
class Profile {
public:
    Profile() = default; // no file: reads give the fallback, the first write makes a code page 932 file
    explicit Profile(std::string bytes);

    std::string read(std::string_view section, std::string_view key, std::string_view fallback,
                     std::size_t maxBytes = kReadBytes) const;

    // Sets `key=value` in `section` as the Windows function writes it (leading
    // blanks of the three texts dropped, trailing ones kept): replaces the
    // value of an existing entry in place, adds a new entry after the
    // section's last entry, adds the section at the end, or for the section ""
    // before the first header. Every other line stays byte for byte. A refusal
    // leaves the bytes as they were.
    WriteResult put(std::string_view section, std::string_view key, std::string_view value);

    std::string bytes() const;

private:
    struct SectionIndex {
        bool found = false;
        std::size_t begin = 0, end = 0; // the section's lines in text_
        std::size_t appendAt = 0;       // where a new entry goes: past its last entry that is no comment
        KeyIndex keys;
    };
    // The sections read so far, by the name they were asked by; a copy of a
    // Profile indexes its own.
    struct Index {
        std::map<std::string, SectionIndex, std::less<>> sections;
        Index() = default;
        Index(const Index&) {}
        Index& operator=(const Index&) {
            sections.clear();
            return *this;
        }
        Index(Index&&) = default;
        Index& operator=(Index&&) = default;
    };
    const SectionIndex& indexOf(std::string_view section) const;

    // How many runs of non-ASCII bytes do not read as UTF-8, and how many
    // characters of three or four bytes the others hold: text reads as UTF-8
    // when the first is 0 and the second is not.
    struct Utf8Runs {
        std::int64_t illFormed = 0, longCharacters = 0;
    };
    // The writes not yet spliced into text_.
    struct Edits {
        struct Replaced {
            std::size_t from = 0, to = 0; // text_'s bytes that give way, up to the end of their line
            std::string bytes;            // what stands there instead
        };
        // New lines at one place, each ending with the text's line end. One
        // put after them all, before a line feed of the text (an empty line),
        // makes a line end of its CR and that feed when the text's line end
        // is a CR: the feed then goes with it.
        struct Line {
            std::string text;
            bool takesFeed = false;
        };
        struct Lines {
            std::vector<Line> lines;
            std::size_t feeds = 0; // the text's line feeds taken
        };
        struct Section {
            std::string header;
            Lines lines;
        };
        std::map<std::size_t, Replaced> replaced; // by where their line starts in text_
        std::map<std::size_t, Lines> added;       // by the place in text_ they go
        std::vector<Section> sections;            // new sections at the end of the text
        Utf8Runs change;                          // what the writes did to text_'s runs
        bool empty() const { return replaced.empty() && added.empty() && sections.empty(); }
    };
    // Counts the runs of `bytes` from `at`, where one starts or ASCII
    // stands, into `runs` until it holds as many ill-formed runs or long
    // characters as `enough` does, or the bytes end; where it stopped.
    static std::size_t countRuns(std::string_view bytes, std::size_t at, Utf8Runs& runs, const Utf8Runs& enough);
    static Utf8Runs runsOf(std::string_view bytes);
    // Hands text_ with the writes spliced in to append(piece), piece by
    // piece in order, and tells its size.
    template <class Append>
    void spliceInto(Append&& append) const;
    std::size_t splicedSize() const;
    // Splices the writes in; a read does it first (the text it reads is the same).
    void splice() const;

    std::string prefix_;       // a byte-order mark
    mutable std::string text_; // code page 932 or UTF-8; a UTF-16 file in its lossless UTF-8 form
    std::string tail_;         // the odd last byte of a UTF-16 file
    Encoding encoding_ = Encoding::Cp932;
    mutable Index index_;
    mutable Edits edits_;
    std::string lineEnd_; // of new lines: the text's first, once a write asked for it
    // text_'s runs up to runsCounted_: counted only as far as the writes that
    // are not all ASCII needed them to decide.
    mutable Utf8Runs runs_;
    mutable std::size_t runsCounted_ = 0;
};

} // namespace mogu
