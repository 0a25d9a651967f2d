// Single-entry reads and writes of profile files: the byte-level rules that
// keep files interchangeable with the ones the Windows functions read and
// write (on bytes, no disk), the size bound, the atomic replace that never
// loses a file, and the new file that never replaces one.
#include "settings/codepage.h"
#include "settings/filewrite.h"
#include "settings/keys.h"
#include "settings/profilefile.h"
#include "support/files.h"
#include "support/game.h"
#include "support/process.h"
#include "support/profiletools.h"
#include "support/skip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <vector>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kFixtures = QStringLiteral(MOGU_TEST_DATA "/settings/");
const QByteArray kBom = "\xEF\xBB\xBF";
const QByteArray kHyoCp932 = "\x95\x5C"; // 表: its trail byte is a backslash
const QByteArray kSoCp932 = "\x83\x5C";  // ソ
const QByteArray kZoCp932 = "\x83\x5D";  // ゾ: its trail byte is a "]"

using support::cp932;
using support::entries;
using support::readBytes;
using support::writeBytes;

// QString holds UTF-16 and the settings code takes UTF-8 in std::string. A lone surrogate would
// not survive this conversion, so the tests that need one build their bytes with utf16() instead.
std::string str(const QString& text) { return text.toStdString(); }

// The view need not end in a NUL, so its length is passed along. Ill-formed UTF-8 would turn into
// U+FFFD here, which is why the rows with broken text pass raw bytes on the way in.
QString qstr(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// UTF-16 bytes of `text` after a byte-order mark.
QByteArray utf16(const QString& text, bool bigEndian = false) {
    QByteArray bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    // The loop goes over UTF-16 units, not characters: 🙂 adds its two surrogates one after the
    // other, and a surrogate without a partner is written out as it stands.
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        const char high = char(unit >> 8), low = char(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// The bytes of a literal that holds NUL bytes.
template <std::size_t N>
QByteArray raw(const char (&text)[N]) {
    // N counts the NUL that ends the literal, so N - 1 drops that one and keeps the ones inside. A
    // QByteArray made from the bare pointer would stop at the first NUL: "ab\0cd" would become
    // "ab".
    return QByteArray(text, N - 1);
}

// Reads through a path on disk, while read() below asks a Profile made from bytes in memory. The
// default limit of 127 bytes leaves room for the final NUL in a 128-byte buffer.
QString readEntry(const QString& path, const QString& section, const QString& key, const QString& fallback,
             std::size_t maxBytes = 127) {
    return QString::fromStdString(
        support::readProfileString(str(path), str(section), str(key), str(fallback), maxBytes));
}

mogu::WriteResult writeEntry(const QString& path, const QString& section, const QString& key, const QString& value) {
    return support::writeProfileString(str(path), str(section), str(key), str(value));
}

// The mask can be read only by setting it, so it is set to 0 and put back at once. It belongs to
// the whole process: a file made between the two calls would get wider permissions than the user
// asked for.
mode_t currentMask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. The rows share nothing but dir_, which init() makes anew, so neither their order nor
// a failed row affects the next one.
class TestProfile : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    // Gives a path inside the folder of the current row and creates nothing; tests that need the
    // file to exist must write it first.
    QString file(const QString& name = QStringLiteral("game.mogu")) const { return dir_->filePath(name); }

private slots:
    // Qt Test calls this before each test and before each row of its data. Assigning the new
    // folder destroys the old QTemporaryDir, which removes what the row before left there.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }

    void read_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("fallback");
        QTest::addColumn<int>("maxBytes");
        QTest::addColumn<QString>("expected");
        // The parameters stand in another order than the columns so that the usual section, key,
        // fallback and limit can be left out. The values streamed below must follow the order of
        // the addColumn calls, since Qt Test matches them by position.
        const auto row = [](const char* name, const QByteArray& bytes, const QString& expected,
                            const QString& section = "data", const QString& key = "k",
                            const QString& fallback = "dflt", int maxBytes = 127) {
            QTest::newRow(name) << bytes << section << key << fallback << maxBytes << expected;
        };
        const QString hyo = QStringLiteral("表");

        row("trail byte 0x5C", "[data]\r\nk=" + kSoCp932 + "\r\n", "ソ");
        row("trail byte 0x5C before a closing quote", "[data]\r\nk=\"" + kHyoCp932 + "\"\r\n", hyo);
        row("trail byte 0x5D in a section name", "[" + kZoCp932 + "]\r\nk=v\r\n", "v", "ゾ");
        // The only 0x5D here is the second half of ゾ, so the line has no closing bracket and is
        // not a header. The entry k=v therefore still belongs to the section "", which is the one
        // asked for.
        row("trail byte 0x5D is no header's end", "[a" + kZoCp932 + "\r\nk=v\r\n", "v", "");
        // The two keys differ in their trail bytes alone, 0x61 and 0x41, which are "a" and "A" in
        // ASCII. Folding case byte by byte would make them equal and the first line would answer
        // "wrong".
        row("trail byte letters keep their case", "[data]\r\n\x83\x61=wrong\r\n\x83\x41=right\r\n", "right",
            "data", "ア");
        row("LF", "[data]\nk=v\n", "v");
        row("CR", "[data]\rk=v\r", "v");
        row("mixed, no line end at the end", "[data]\r\nj=1\rk=v", "v");
        row("names ignore case", "[DaTa]\r\nK=v\r\n", "v");
        row("fullwidth and Greek letters ignore case", "[\x82\x81]\r\n\x83\xBF=v\r\n", "v", "Ａ", "Α");
        // ED 40 and FA 5C both decode to 纊. Names have to be compared as characters, since a
        // comparison of bytes would find one of the two codes and miss the other.
        row("NEC and IBM codes of one character name one section", "[\xED\x40]\r\nk=v\r\n", "v", "纊");
        row("NEC and IBM codes of one character name one key", "[data]\r\n\xFA\x5C=v\r\n", "v", "data", "纊");
        row("blanks and tabs trimmed", "  [ data ]\r\n \t k \t= \t a b \t\r\n", "a b");
        row("vertical tab, form feed and Ctrl-Z are blanks", "\x0B[data]\x1A\r\n\x0Ck\x0B=\x1A v \x0C\x1A\r\n", "v");
        row("double quotes", "[data]\r\nk=\"  a  \"\r\n", "  a  ");
        row("single quotes", "[data]\r\nk='a'\r\n", "a");
        row("unmatched quotes stay", "[data]\r\nk=\"a'\r\n", "\"a'");
        row("one pair of quotes only", "[data]\r\nk=\"\"a\"\"\r\n", "\"a\"");
        // One quote would be both the opening and the closing one, so a pair is stripped only from
        // a value of at least two characters.
        row("a lone quote stays", "[data]\r\nk=\"\r\n", "\"");
        row("value after the first =", "[data]\r\nk=a=b;c\r\n", "a=b;c");
        row("empty value", "[data]\r\nk=\r\n", "");
        row("missing key", "[data]\r\nj=1\r\n", "dflt");
        row("missing section", "[other]\r\nk=v\r\n", "dflt");
        row("empty file", "", "dflt");
        row("entries before any section are not in it", "k=v\r\n[data]\r\n", "dflt");
        // The name "" stands for the lines before the first header. A header with nothing between
        // its brackets does not lead there, as the next row shows.
        row("entries before any section are the section \"\"", "k=v\r\n[data]\r\nk=2\r\n", "v", "");
        row("a header [] is no way to the section \"\"", "[]\r\nk=v\r\n", "dflt", "");
        // The search ends in the first section of that name. It has no k, so the fallback comes
        // back although a second [data] further down has one.
        row("first of two sections", "[data]\r\nj=1\r\n[data]\r\nk=2\r\n", "dflt");
        row("first of two keys", "[data]\r\nk=1\r\nk=2\r\n", "1");
        // A semicolon does not remove a line, it is simply the first character of its key: ";k"
        // never equals "k", yet it can be asked for by that name, as in the next row.
        row("a line starting with ; is no entry named k", "[data]\r\n;k=1\r\n \t;k=2\r\nk=3\r\n", "3");
        row("a line starting with ; is the entry ;k", "[data]\r\n;k=1\r\n", "1", "data", ";k");
        row("a line without = is a key without value", "[data]\r\nk\r\n", "dflt");
        // The first line with the key decides even when it has no value, so the result is the
        // fallback and the later k=3 is not looked at.
        row("a line without = hides a later k=v", "[data]\r\nk\r\nk=3\r\n", "dflt");
        // The last bracket on the line closes the header, so this name is "data]x". Writing relies
        // on the same rule when it stores a section name that holds a bracket.
        row("a header ends at the last ]", "[data]x]\r\nk=v\r\n", "v", "data]x");
        row("text after the last ] is no part of the name", "[data] ; note\r\nk=v\r\n", "v");
        row("[ without ] is an entry line", "[data]\r\n[k=1\r\nk=2\r\n", "1", "data", "[k");
        row("[ without ] starts no section", "[data\r\nk=v\r\n", "dflt");
        // 64 characters of two bytes make 128 bytes, one more than the limit. A cut at byte 127
        // would split the last one, so it goes entirely: 63 characters, 126 bytes.
        row("127 bytes cut before a character", "[data]\r\nk=" + kHyoCp932.repeated(64), hyo.repeated(63));
        // The leading "a" shifts the count: 1 + 63 × 2 is 127, so the limit is used to its last
        // byte.
        row("127 bytes exactly", "[data]\r\nk=a" + kHyoCp932.repeated(64), "a" + hyo.repeated(63));
        row("smaller limit", "[data]\r\nk=" + kHyoCp932.repeated(3), hyo.repeated(2), "data", "k", "dflt", 4);
        row("plain value that just fits", "[data]\r\nk=abc\r\n", "abc", "data", "k", "dflt", 3);
        // The closing quote needs a place of its own. With a limit of 3 the value "abc" comes back
        // as "ab", with a limit of 4 it comes back whole, and the longer "abcd" is cut to "abc" as
        // a plain value would be.
        row("quoted value that just fits loses its last character", "[data]\r\nk=\"abc\"\r\n", "ab", "data", "k",
            "dflt", 3);
        row("quoted value with room for its closing quote", "[data]\r\nk=\"abc\"\r\n", "abc", "data", "k", "dflt", 4);
        row("quoted value cut like a plain one", "[data]\r\nk=\"abcd\"\r\n", "abc", "data", "k", "dflt", 3);
        // Cut in characters first: two characters have room for the closing quote in a 5-byte buffer.
        row("quoted double-byte value whose bytes just fit", "[data]\r\nk=\"" + kHyoCp932.repeated(2) + "\"\r\n",
            hyo.repeated(2), "data", "k", "dflt", 4);
        row("quoted katakana whose bytes just fit", "[data]\r\nNuqK3Vn0=\"" + cp932("ムヨ") + "\" \r\n", "ムヨ",
            "data", "NuqK3Vn0", "dflt", 4);
        // The value has 13 characters and 14 bytes, because 設 takes two. Counted in characters it
        // stays below the limit of 14, so the closing quote has room and the last T is kept.
        row("quoted mixed value whose bytes just fit", "[data]\r\nnycjqG  =\"" + cp932("KE設K1kW nEOmT") + "\"\r\n",
            "KE設K1kW nEOmT", "data", "nycjqG", "dflt", 14);
        row("fallback cut in code page bytes", "[data]\r\n", hyo.repeated(63), "data", "k", hyo.repeated(64));
        // Trailing spaces of the fallback are dropped and leading ones stay, as the next row
        // shows, whereas a value from the file loses both.
        row("fallback without trailing spaces", "", "dflt", "data", "k", "dflt  ");
        row("fallback keeps leading spaces", "", "  d", "data", "k", "  d");
        row("fallback without its quotes", "", "dflt", "data", "k", "\"dflt\" ");
        row("fallback for a key without value", "[data]\r\nk\r\n", "dflt", "data", "k", "'dflt'");
        row("UTF-8 with byte-order mark", kBom + "[data]\r\nk=" + hyo.toUtf8(), hyo);
        // 表 is the three bytes E8 A1 A8 in UTF-8. A well-formed character of that length is enough
        // to take a file without a mark as UTF-8.
        row("UTF-8 without byte-order mark", "[data]\nk=" + hyo.toUtf8() + "\n", hyo);
        // é is C3 A9, which is also two halfwidth katakana in code page 932. Two-byte characters
        // alone are therefore no sign of UTF-8, and the value reads as ﾃｩ.
        row("UTF-8 two-byte characters only are code page 932", "[data]\nk=" + QString("é").toUtf8() + "\n",
            "ﾃｩ");
        row("halfwidth katakana pairs stay code page 932", "[data]\r\nk=" + cp932("ﾃｽ") + "\r\n", "ﾃｽ");
        // The limit counts bytes of the file's own encoding: 42 characters of three bytes make
        // 126, and a 43rd would need 129.
        row("UTF-8 cut in UTF-8 bytes", "[data]\nk=" + hyo.toUtf8().repeated(50), hyo.repeated(42));
        // The key 表 makes the file UTF-8, and the fallback is measured in that encoding too: 42 ×
        // 3 is 126. In code page 932 its 50 characters would take 100 bytes and fit whole.
        row("fallback cut in UTF-8 bytes", "[data]\n" + hyo.toUtf8() + "=1\n", hyo.repeated(42), "data", "k",
            hyo.repeated(50));
        // With the mark the file is UTF-8 whatever follows, so the bad byte becomes U+FFFD and
        // does not change the encoding. The literal is split because "\xFFb" would be read as one
        // longer hex escape.
        row("byte-order mark with invalid bytes", kBom + "[data]\nk=a\xFF" "b\n", "a\uFFFDb");
        row("a cut-short UTF-8 character is one U+FFFD", kBom + "[data]\nk=\xE3\x81" "c\n", "\uFFFDc");
        // A character starting with F0 needs a second byte from 90 to BF. 80 is outside that range
        // and cannot start a character itself, so each byte counts alone, unlike E3 81 in the row
        // above, which is a valid beginning.
        row("bytes that start no character are one U+FFFD each", kBom + "[data]\nk=\xF0\x80\n", "\uFFFD\uFFFD");
        row("UTF-16 little endian", utf16("[data]\r\nk=表🙂\r\n"), "表🙂");
        row("UTF-16 big endian", utf16("[DATA]\r\nK= \"表\" \r\n", true), hyo);
        row("UTF-16 lone surrogate is one U+FFFD", utf16(QString("[data]\r\nk=a") + QChar(0xD800) + "b\r\n"),
            "a\uFFFDb");
        // The limit is applied to the length the text has in code page 932, two bytes for each 表:
        // 63 characters fit in 127 bytes. Measured in UTF-8 only 42 would.
        row("UTF-16 cut in code page bytes", utf16("[data]\r\nk=" + hyo.repeated(64) + "\r\n"), hyo.repeated(63));
        row("unassigned pair reads as one U+FFFD", "[data]\r\nk=a\x85\x40" "b\r\n", "a\uFFFDb");
        row("lone lead byte at the end", "[data]\r\nk=a\x83", "a\uFFFD");
        row("lead byte before a line end", "[data]\r\nk=\x83\r\nj=2\r\n", "2", "data", "j");
        row("NUL ends the value", raw("[data]\r\nk=ab\0cd\r\n"), "ab");
        // The value is cut at the NUL before quotes are looked at. What is left is "ab with an
        // opening quote and no closing one, so the quote stays.
        row("NUL before the closing quote", raw("[data]\r\nk=\"ab\0\"\r\n"), "\"ab");
        row("quotes are looked at after the NUL", raw("[data]\r\nk=\"a\"\0x\r\n"), "a");
        row("NUL ends a key name", raw("[data]\r\nk\0x=v\r\n"), "v");
        row("NUL ends a section name", raw("[data\0x]\r\nk=v\r\n"), "v");
        QByteArray junk;
        // 37 is odd, so its multiples run through the 256 byte values before they repeat, and 1024
        // steps give each value four times: NUL, line ends, brackets and lead bytes are all among
        // them.
        for (int i = 0; i < 1024; ++i)
            junk += static_cast<char>(i * 37);
        row("binary junk before the section", junk + "\n[data]\nk=v\n", "v");
        row("megabyte line", "[data]\n" + QByteArray(2 << 20, 'x') + "\nk=v\n", "v");
        QByteArray manyKeys = "[data]\n";
        // These names start with the wanted k but go on with a number, k0 to k1999, so a
        // comparison that stops after the first character would end at the first of them.
        for (int i = 0; i < 2000; ++i)
            manyKeys += "k" + QByteArray::number(i) + "\n";
        row("two thousand keys without a value before the key", manyKeys + "k=v\n", "v");

        // The index: a section's entries in blocks of 32, or of 4 KB of lines,
        // each with a filter of its names' hashes, which cover a name's first
        // 32 characters.
        QByteArray oneByteKeys = "[data]\n";
        // i % 10 gives the letters a to j and never k. A line takes two bytes, so 32 of them are
        // only 64 bytes and a block is full by its number of entries long before its 4 KB.
        for (int i = 0; i < 5000; ++i)
            oneByteKeys += QByteArray(1, char('a' + i % 10)) + "\n";
        row("a dense section of one-byte keys", oneByteKeys + "k=v\n", "v");
        // mid(7) drops "[data]\n", six characters and the line feed, so the filler lines go on in
        // the section already open and do not start a second one.
        row("the first of two keys many blocks apart", "[data]\nk=1\n" + oneByteKeys.mid(7) + "k=2\n", "1");
        // A single line of more than 10,000 bytes is larger than a 4 KB block. The index must
        // still take it whole and find the entry that comes after it.
        row("a key after a line longer than a block", "[data]\nj=" + QByteArray(10000, 'x') + "\nk=v\n", "v");
        row("a key in a block with a long line", "[data]\nk=v\nj=" + QByteArray(10000, 'x') + "\n", "v");
        QByteArray sections;
        // Each of these sections has its own k, so a lookup that lands in the wrong one gives a
        // number and not the expected v.
        for (int i = 0; i < 2000; ++i)
            sections += "[s" + QByteArray::number(i) + "]\nk=" + QByteArray::number(i) + "\n";
        row("the section after two thousand others", sections + "[data]\nk=v\n", "v");
        const QString longName = QString(5000, u'表');
        row("a key after a long double-byte key", "[data]\r\n" + kHyoCp932.repeated(5000) + "=long\r\nk=v\r\n", "v");
        row("a long double-byte key", "[data]\r\n" + kHyoCp932.repeated(5000) + "=long\r\nk=v\r\n", "long", "data",
            longName);
        // The wanted name and the one in the file agree in their first 32 characters, so their
        // hashes are equal. The names must be compared to the end before an entry counts as found.
        row("a long double-byte key one character longer", "[data]\r\n" + kHyoCp932.repeated(5000) + "=long\r\n",
            "dflt", "data", longName + "表");
        // With 40 letters the name goes past the hashed part, so case has to be ignored both in
        // the hash and in the comparison of the full names.
        row("a long key of fullwidth letters ignores case",
            "[data]\r\n" + QByteArray("\x82\x81").repeated(40) + "=v\r\n", "v", "data", QString(40, u'Ａ'));
        // Two names beginning with these 32 characters have the same hash, so the filter lets both
        // through. In the next row the search must pass over the one ending in "a" to reach the
        // one ending in "b".
        const QByteArray alike(32, 'x');
        row("keys alike in their first 32 characters", "[data]\nxa=1\n" + alike + "a=2\n" + alike + "b=3\n", "3",
            "data", alike + "b");
        // The longer name comes first and has the same hash. A comparison over the first 32
        // characters alone would answer 1.
        row("a key of 32 characters and a longer one", "[data]\n" + alike + "a=1\n" + alike + "=2\n", "2", "data",
            alike);
        QString kanjiKeys = "[data]\n";
        // Each name is one UTF-16 unit, from U+4E00 on, and its value is its distance from there.
        // That is why the last row can expect 2345 for the character at 0x4E00 + 2345.
        for (int i = 0; i < 3000; ++i)
            kanjiKeys += QChar(0x4E00 + i) + QStringLiteral("=%1\n").arg(i);
        row("UTF-16, a dense section of one-kanji keys", utf16(kanjiKeys + "k=v\n"), "v");
        row("UTF-16, one of the kanji keys", utf16(kanjiKeys), "2345", "data", QString(QChar(0x4E00 + 2345)));
    }

    // The same answer from the first read of the bytes, which indexes the
    // section, and from the parsed file asked again and again.
    void read() {
        // The column names and types must be those of read_data(), because QFETCH looks a value up
        // by its variable's name and stops the test when the type differs.
        QFETCH(QByteArray, bytes);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, fallback);
        QFETCH(int, maxBytes);
        const auto max = static_cast<std::size_t>(maxBytes);
        const mogu::Profile profile(bytes.toStdString());
        for (int again = 0; again < 3; ++again)
            QTEST(qstr(profile.read(str(section), str(key), str(fallback), max)), "expected");
    }

    // Anything but a readable regular file reads as missing, and a device or a pipe must not block.
    void readOtherThanAFileGivesFallback_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing") << "missing.mogu";
        QTest::newRow("directory") << ".";
        QTest::newRow("endless device") << "/dev/zero";
        QTest::newRow("pipe") << "fifo";
        QTest::newRow("unreadable") << "locked.mogu";
    }

    void readOtherThanAFileGivesFallback() {
        QFETCH(QString, path);
        // The pipe has no writer, so an ordinary blocking open for reading would wait for one and
        // the row would never end. Both the pipe and the locked file are made for each row,
        // whichever one it uses.
        QVERIFY(mkfifo(str(file("fifo")).c_str(), 0600) == 0);
        QVERIFY(writeBytes(file("locked.mogu"), "[data]\r\nk=v\r\n"));
        QVERIFY(support::setMode(file("locked.mogu"), 0));
        // The device is given by its full path; the other names belong to the temporary folder.
        // "." leads to that folder itself.
        const QString full = path.startsWith('/') ? path : file(path);
        if (path != "locked.mogu") {
            QCOMPARE(readEntry(full, "data", "k", "dflt"), QStringLiteral("dflt"));
            return;
        }
        // The super-user reads any file: the read is made as a user the permissions stop.
        QVERIFY(support::setMode(dir_->path(), 0755));
        // QTemporaryDir opens its folder to its owner alone. With the folder widened to 0755, it
        // is the mode 0 of the file that stops the other user and not the way to it. The text
        // comes back as bytes in run.output.
        const support::UnprivilegedRun run =
            support::runUnprivileged([&] { return readEntry(full, "data", "k", "dflt").toUtf8(); });
        // A run that did not end by itself is a failure. One that could not change its user says
        // so in refused, and the row is then skipped, since it could prove nothing.
        QVERIFY(run.exited);
        if (!run.refused.isEmpty())
            MOGU_SKIP_WITHOUT_PRIVILEGE(qPrintable(run.refused));
        QCOMPARE(QString::fromUtf8(run.output), QStringLiteral("dflt"));
    }

    void readsHandEditedFile() {
        const QString path = kFixtures + "hand-edited.mogu";
        QCOMPARE(readEntry(path, "data", "title", ""), QStringLiteral("ソフト表示"));
        QCOMPARE(readEntry(path, "data", "sakusya", ""), QStringLiteral("ゾロ"));
        // The section is asked for in capitals, and "title" in the next line exists in two
        // sections with different values, so the answer shows which section was searched.
        QCOMPARE(readEntry(path, "DATA", "point", ""), QStringLiteral("10"));
        QCOMPARE(readEntry(path, "score", "title", ""), QStringLiteral("not this one"));
    }

    void write_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");
        // The bytes before and after come first because nearly each row differs in them, while the
        // entry written is mostly k=v in [data]. The stream again follows the column order.
        const auto row = [](const char* name, const QByteArray& before, const QByteArray& after,
                            const QString& value = "v", const QString& section = "data", const QString& key = "k") {
            QTest::newRow(name) << before << section << key << value << after;
        };
        // An empty file has no line end to copy, so CR LF is used. The section header is added
        // before the entry.
        row("empty file", "", "[data]\r\nk=v\r\n");
        // The text through the equals sign stays as it was, blanks and capital letter included,
        // and what follows up to the line end is replaced: " old \t" becomes "new". The last line
        // still has no line end.
        row("replace keeps the text up to = and the line end", "[data]\n  K = old \t\r\nj=1",
            "[data]\n  K =new\r\nj=1", "new");
        // The new entry goes below the last one of its section and not at the section's end, so
        // the two empty lines keep separating it from [other].
        row("append after the last entry, before blank lines", "[data]\r\na=1\r\n\r\n\r\n[other]\r\nb=2\r\n",
            "[data]\r\na=1\r\nk=v\r\n\r\n\r\n[other]\r\nb=2\r\n");
        row("append right after the header of an empty section", "[data]\n\n[other]\n",
            "[data]\nk=v\n\n[other]\n");
        row("append before a comment that follows the entries", "[data]\na=1\n;note\n",
            "[data]\na=1\nk=v\n;note\n");
        row("new section at the end in the file's line ends", "[other]\rb=2\r", "[other]\rb=2\r[data]\rk=v\r");
        // The last line gets its missing line end first; otherwise the new entry would be glued to
        // it as a=1k=v. The line end is the one already used in the file.
        row("no line end at the end, same section", "[data]\r\na=1", "[data]\r\na=1\r\nk=v\r\n");
        row("no line end at the end, new section", "[other]\nb=2", "[other]\nb=2\n[data]\nk=v\n");
        row("header without line end", "[data]", "[data]\r\nk=v\r\n");
        row("entries before any section are not the entry", "k=1\n[data]\n", "k=1\n[data]\nk=v\n");
        row("first of two sections", "[data]\nk=1\n[data]\nk=2\n", "[data]\nk=3\n[data]\nk=2\n", "3");
        row("section name with trail byte 0x5D", "[" + kZoCp932 + "]\r\nk=1\r\n", "[" + kZoCp932 + "]\r\nk=2\r\n",
            "2", "ゾ");
        // The section is found by its character, so the header keeps the code ED 40 it was written
        // with and no second section for FA 5C appears.
        row("the other code of the same character", "[\xED\x40]\r\nk=1\r\n", "[\xED\x40]\r\nk=2\r\n", "2", "纊");
        // The blanks behind a bare key are dropped when it gets its equals sign, while the ones
        // before it stay: "  k  " becomes "  k=v".
        row("a key without value gets one", "[data]\r\n  k  \r\nj=1\r\n", "[data]\r\n  k=v\r\nj=1\r\n");
        row("a key named ;k", "[data]\r\nk=1\r\n", "[data]\r\nk=1\r\n;k=v\r\n", "v", "data", ";k");
        // The bracket inside the name needs no escape, since a header ends at its last bracket and
        // "[a]b]" reads back as "a]b".
        row("a section name with ]", "", "[a]b]\r\nk=v\r\n", "v", "a]b");
        // Section, key and value each lose the blanks in front and keep the ones behind: " s \t"
        // is stored as "s \t", "\x0B k " as "k " and " \tv " as "v ". Reading trims the rest, so
        // the entry is found again.
        row("leading blanks dropped, trailing blanks of names kept", "", "[s \t]\r\nk =v \r\n", " \tv ", " s \t",
            "\x0B k ");
        row("blanks around names do not stop a match", "[s ]\r\nk =1\r\n", "[s ]\r\nk =2\r\n", "2", "s", " k");
        // Entries of the section "" have to stand before the first header. Without an entry there
        // to follow, the new one goes to the very start, even before the comment.
        row("the section \"\" goes before the first header", "; top\r\n[data]\r\nk=1\r\n",
            "k=v\r\n; top\r\n[data]\r\nk=1\r\n", "v", "");
        row("the section \"\" after its last entry", "a=1\n[data]\n", "a=1\nk=v\n[data]\n", "v", "");
        row("the section \"\" in a file without headers", "a=1", "a=1\r\nk=v\r\n", "v", "");
        row("code page 932 bytes", "[data]\r\n", "[data]\r\nk=" + kSoCp932 + "\x83\x74\x83\x67" + kHyoCp932 + "\r\n",
            "ソフト表");
        // These characters are the bytes C3 BD, which also form a two-byte UTF-8 character. That
        // does not turn the file into UTF-8, so the write is allowed, unlike one that yields a
        // three-byte character.
        row("halfwidth katakana that form a UTF-8 pair", "[data]\r\n", "[data]\r\nk=" + cp932("ﾃｽ") + "\r\n", "ﾃｽ");
        row("UTF-8 file stays UTF-8", kBom + "[data]\nk=1\n", kBom + "[data]\nk=" + QString("表🙂").toUtf8() + "\n",
            "表🙂");
        row("UTF-16 file stays UTF-16", utf16("[data]\r\nk=1\r\n", true), utf16("[data]\r\nk=表🙂\r\n", true),
            "表🙂");
        // The lone surrogate and the single byte at the end cannot be decoded as text, so they
        // must be carried over as bytes. The new line goes in front of the odd byte, which keeps
        // the UTF-16 units before it aligned.
        row("UTF-16 file keeps its lone surrogate and odd last byte",
            utf16(QString("[data]\r\nj=") + QChar(0xDC00) + "\r\n") + "x",
            utf16(QString("[data]\r\nj=") + QChar(0xDC00) + "\r\nk=v\r\n") + "x");
    }

    void write() {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        // The edit takes bytes and gives bytes, so the placement and encoding rules are checked
        // without a file in between.
        const support::ProfileEdit edit = support::editProfileBytes(before.toStdString(), str(section), str(key), str(value));
        QCOMPARE(edit.result.status, mogu::WriteStatus::Ok);
        QTEST(QByteArray::fromStdString(edit.bytes), "after");
        // What was written reads back, as the Windows function writes and reads it.
        const QString stored = value.trimmed();
        // The stored value may keep trailing blanks that a read drops, so the comparison is with
        // the trimmed text. "?" as the fallback tells a missing entry from an empty value.
        QCOMPARE(qstr(mogu::Profile(edit.bytes).read(str(section), str(key), "?")), stored);
    }

    // The puts of one batch land as the same puts one by one do, each into
    // the bytes the one before it gave: decided alike, giving these bytes.
    void batchLandsAsOneByOne_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QStringList>("puts"); // section|key|value, "!" before one that is refused
        QTest::addColumn<QByteArray>("after");
        // The second put finds the line of the first although it spells the key K. The line keeps
        // its small k and loses its trailing blanks, and only the last value is in the file.
        QTest::newRow("one key twice: its line, the last value")
            << QByteArray("[data]\r\nk  \r\nj=1\r\n") << QStringList{"data|k|1", "data|K|2"}
            << QByteArray("[data]\r\nk=2\r\nj=1\r\n");
        QTest::newRow("a new key twice: its first spelling")
            << QByteArray("[data]\r\n") << QStringList{"data|Key|1", "data|KEY|2"} << QByteArray("[data]\r\nKey=2\r\n");
        // An entry goes below the last one that is no comment, and so does a comment line: ;x
        // lands after a, b then goes between the two, and ;y lands right after b and thus before
        // ;x.
        QTest::newRow("new keys in their order, new comments the latest first")
            << QByteArray("[data]\na=1\n;note\n\n") << QStringList{"data|;x|1", "data|b|2", "data|;y|3", "data|c|4"}
            << QByteArray("[data]\na=1\nb=2\nc=4\n;y=3\n;x=1\n;note\n\n");
        // The missing line end is added when [other] is created. Later puts find both sections
        // whatever their case or blanks, and b goes to the end of [data], not to the end of the
        // file.
        QTest::newRow("a new section, then entries of it and of the section before it")
            << QByteArray("[data]\r\na=1") << QStringList{"other|k|1", "data|b|2", "OTHER|j|3", " data |a|4"}
            << QByteArray("[data]\r\na=4\r\nb=2\r\n[other]\r\nk=1\r\nj=3\r\n");
        QTest::newRow("the section \"\" and a new one in a file without headers")
            << QByteArray("a=1") << QStringList{"|b|2", "data|k|v", "|c|3"}
            << QByteArray("a=1\r\nb=2\r\nc=3\r\n[data]\r\nk=v\r\n");
        // The line end of new lines is the file's first, a CR here: before an
        // empty line it makes one line end with that line's feed.
        QTest::newRow("CR line ends before empty LF lines")
            << QByteArray("[data]\rk=1\r\n\n\n\n[other]\rz=0\r") << QStringList{"data|a|1", "data|b|2"}
            << QByteArray("[data]\rk=1\r\na=1\r\nb=2\r\n\n[other]\rz=0\r");
        // A line feed in a value and a key starting with a bracket are refused. The entry j
        // afterwards must land as if neither put had been tried.
        QTest::newRow("a refused put changes nothing for the next")
            << QByteArray("[data]\r\nk=old\r\n") << QStringList{"data|k|1", "!data|k|a\nb", "!data|[j|2", "data|j|2"}
            << QByteArray("[data]\r\nk=1\r\nj=2\r\n");
        // "表" is 95 5C in code page 932, no UTF-8; "痼ｱ" is e1 80 b1, a UTF-8 character.
        QTest::newRow("the encoding decided by the puts before")
            << QByteArray("[data]\r\nk=1\r\n")
            << QStringList{"!data|k|痼ｱ", "data|a|表", "data|k|痼ｱ", "!data|a|1", "data|b|2"}
            << QByteArray("[data]\r\nk=\xe1\x80\xb1\r\na=\x95\x5c\r\nb=2\r\n");
        // Each "表" is an ill-formed run: the last one may go only while a new one comes.
        QTest::newRow("the encoding decided by runs far apart")
            << QByteArray("[data]\r\na=\x95\x5c\r\nb=\x95\x5c\r\nc=\x95\x5c\r\n")
            << QStringList{"data|a|痼ｱ", "data|b|痼ｱ", "!data|c|痼ｱ", "!data|c|1", "data|d|表", "data|c|1"}
            << QByteArray("[data]\r\na=\xe1\x80\xb1\r\nb=\xe1\x80\xb1\r\nc=1\r\nd=\x95\x5c\r\n");
    }
    // In the encoding row, 痼ｱ is first refused because its bytes would make the whole file UTF-8.
    // Once a holds 95 5C, which is ill-formed there, the same put passes. Setting a to 1 is then
    // refused, as it would remove the bytes that keep the file in code page 932.
    void batchLandsAsOneByOne() {
        QFETCH(QByteArray, before);
        QFETCH(QStringList, puts);
        mogu::Profile batch(before.toStdString());
        std::string oneByOne = before.toStdString();
        for (QString put : puts) {
            const bool refused = put.startsWith('!');
            // The loop variable is a copy, so the mark can be cut off in place; removing 0
            // characters leaves the others alone. Neither names nor values in the rows may hold a
            // "|", since the text is split there.
            const QStringList parts = put.remove(0, refused ? 1 : 0).split('|');
            const mogu::WriteResult result = batch.put(str(parts[0]), str(parts[1]), str(parts[2]));
            QCOMPARE(bool(result), !refused);
            support::ProfileEdit edit = support::editProfileBytes(oneByOne, str(parts[0]), str(parts[1]), str(parts[2]));
            QCOMPARE(result.status, edit.result.status);
            // The bytes are taken over after a refusal too, so a refused edit must hand back what
            // it was given. If it did not, the comparison of the two results at the end would
            // fail.
            oneByOne = std::move(edit.bytes);
        }
        QCOMPARE(QByteArray::fromStdString(batch.bytes()), QByteArray::fromStdString(oneByOne));
        QTEST(QByteArray::fromStdString(oneByOne), "after");
    }

    void writeKeepsEveryOtherByte() {
        const QByteArray before = readBytes(kFixtures + "hand-edited.mogu");
        mogu::Profile profile(before.toStdString());
        QVERIFY(profile.put("data", "title", "もぐら"));
        QVERIFY(profile.put("data", "added", "1"));
        QByteArray expected = before;
        // The expected bytes come from replacing whole lines in the fixture. QByteArray::replace
        // changes nothing when it finds no match, so a fixture without this exact title line would
        // fail in the comparison below.
        expected.replace("title=\x83\x5C\x83\x74\x83\x67\x95\x5C\x8E\xA6\r\n", "title=\x82\xE0\x82\xAE\x82\xE7\r\n");
        // y5 is the last entry of [data] in the fixture, so the added key must appear right behind
        // it and before whatever follows.
        expected.replace("y5=64\r\n", "y5=64\r\nadded=1\r\n");
        QCOMPARE(QByteArray::fromStdString(profile.bytes()), expected);
    }

    // The maker writes the 23 keys each time it runs; a second run must update,
    // not add, and give the file one run gives.
    void makerRunsTwiceGiveOneEntryEach() {
        // Both profiles start without any bytes. "twice" is filled with a placeholder and then
        // with the real values, so equal bytes at the end mean that the second round found each of
        // the lines again.
        mogu::Profile once, twice;
        for (const mogu::KeySpec& entry : mogu::kKeys) {
            QVERIFY(once.put(mogu::kSection, entry.key, entry.makerDefault));
            QVERIFY(twice.put(mogu::kSection, entry.key, "x"));
        }
        for (const mogu::KeySpec& entry : mogu::kKeys)
            QVERIFY(twice.put(mogu::kSection, entry.key, entry.makerDefault));
        QCOMPARE(twice.bytes(), once.bytes());
        // The section header is one line and each key has one more, so a duplicated key would
        // raise the count above 1 + kKeys.size().
        QCOMPARE(QByteArray::fromStdString(once.bytes()).count('\n'), qsizetype(1 + mogu::kKeys.size()));
        for (const mogu::KeySpec& entry : mogu::kKeys)
            QCOMPARE(qstr(twice.read(mogu::kSection, entry.key, "?")), qstr(entry.makerDefault));
    }

    void refusedTextLeavesFileAlone_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        // The value is kept as bytes because one row needs ill-formed UTF-8, which a QString would
        // already have replaced before the code under test saw it.
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<mogu::WriteStatus>("status");
        QTest::addColumn<QByteArray>("badCharacter");
        const QByteArray game = "[data]\r\nk=old\r\n";
        const auto unencodable = mogu::WriteStatus::Unencodable;
        QTest::newRow("emoji") << game << "data" << "k" << QString("a🙂").toUtf8() << unencodable
                               << QString("🙂").toUtf8();
        // Written as it is, this value would end at the line feed and leave a second line b=c,
        // which the next read would take for an entry of its own.
        QTest::newRow("line feed in the value") << game << "data" << "k" << QByteArray("a\nb=c") << unencodable
                                                << QByteArray("\n");
        QTest::newRow("carriage return in the key") << game << "data" << "k\r[x]" << QByteArray("v") << unencodable
                                                    << QByteArray("\r");
        // A line is split at its first equals sign, so k=j=v would read back as the key k with the
        // value j=v.
        QTest::newRow("= in the key") << game << "data" << "k=j" << QByteArray("v") << unencodable << QByteArray("=");
        // Leading blanks of a key are dropped, so the line would start with the bracket. " [x]"
        // would give [x]=v, which reads as the header of a section x.
        QTest::newRow("key that would read as a header") << game << "data" << " [x]" << QByteArray("v")
                                                         << unencodable << QByteArray("[");
        QTest::newRow("ill-formed UTF-8") << game << "data" << "k" << QByteArray("\xFF") << unencodable
                                          << QByteArray("\uFFFD");
        // "痼ｱ" is "e1 80 b1" in code page 932, a three-byte UTF-8 character.
        QTest::newRow("code page bytes that make the file UTF-8") << game << "data" << "k" << QString("痼ｱ").toUtf8()
                                                                  << mogu::WriteStatus::ChangesEncoding
                                                                  << QString("痼").toUtf8();
        // 表 is the only three-byte character here. Without it é alone would no longer show that
        // the file is UTF-8, and it would be read as ﾃｩ. The new value 1 is not at fault, so no
        // bad character is named.
        QTest::newRow("a UTF-8 file that would become code page 932")
            << QString("[data]\nk=表\nj=é\n").toUtf8() << "data" << "k" << QByteArray("1")
            << mogu::WriteStatus::ChangesEncoding << QByteArray();
    }

    void refusedTextLeavesFileAlone() {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QByteArray, value);
        QVERIFY(writeBytes(file(), before));
        // The value goes straight to the support function, since writeEntry() takes a QString and
        // would change the ill-formed bytes.
        const mogu::WriteResult result =
            support::writeProfileString(str(file()), str(section), str(key), value.toStdString());
        QTEST(result.status, "status");
        QVERIFY(!result);
        QTEST(QByteArray::fromStdString(result.badCharacter), "badCharacter");
        // The status alone would not show a file rewritten with the same meaning, so the bytes are
        // compared, and the folder listing shows that no temporary file stayed behind.
        QCOMPARE(readBytes(file()), before);
        QCOMPARE(entries(dir_->path()), QStringList{"game.mogu"});
    }

    // A write that cannot finish must leave the old file whole and no temporary behind.
    void failedReplaceKeepsOldFile_data() {
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::addColumn<int>("error");
        QTest::newRow("write fails part-way") << false << EFBIG;
        QTest::newRow("read-only folder") << true << EACCES;
    }

    void failedReplaceKeepsOldFile() {
        QFETCH(bool, readOnlyFolder);
        const QByteArray before = "[data]\r\nk=old\r\n";
        // With 100 letters the new file is 112 bytes: 8 for the header line, 2 for "k=", the value
        // and 2 for the line end. That is above the limit of 64 set below, while the old file
        // stays under it.
        const QString value(100, 'n');
        QVERIFY(writeBytes(file(), before));
        mogu::WriteResult result;
        if (readOnlyFolder) {
            // The super-user writes anywhere: the write is made as a user the
            // permissions stop, who may write the file but make nothing in its folder.
            QVERIFY(support::setMode(file(), 0666));
            // Replacing by a rename needs the right to make a file in the folder. Mode 0555 denies
            // that while the file itself can be written, so a fallback to writing in place would
            // succeed here and be noticed.
            QVERIFY(support::setMode(dir_->path(), 0555));
            const support::UnprivilegedRun run = support::runUnprivileged([&] {
                const mogu::WriteResult written = writeEntry(file(), "data", "k", value);
                QByteArray report;
                // The outcome returns as bytes, so the two numbers are packed here and must be
                // unpacked below in the same order.
                QDataStream(&report, QIODevice::WriteOnly) << int(written.status) << written.systemError;
                return report;
            });
            // The folder gets its rights back before any check that can leave the test early;
            // without them the files in it could not be removed at cleanup.
            QVERIFY(support::setMode(dir_->path(), 0700));
            QVERIFY(run.exited);
            if (!run.refused.isEmpty())
                MOGU_SKIP_WITHOUT_PRIVILEGE(qPrintable(run.refused));
            int status = -1;
            QDataStream(run.output) >> status >> result.systemError;
            result.status = mogu::WriteStatus(status);
        } else {
            // A file size limit fails the write part-way, as a full disk does.
            rlimit old{};
            QVERIFY(getrlimit(RLIMIT_FSIZE, &old) == 0);
            // Passing the size limit raises SIGXFSZ, which ends the process by default. With the
            // signal ignored, write() fails with EFBIG and the code under test can react to it.
            const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            // Only the soft limit is lowered. A process without privileges cannot raise a hard
            // limit again, so lowering that too would keep the limit for the tests that follow.
            const rlimit small{64, old.rlim_max};
            QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
            result = writeEntry(file(), "data", "k", value);
            // No check stands between setting the limit and this line: one that failed would
            // return with the limit still on, and later tests could not write larger files.
            setrlimit(RLIMIT_FSIZE, &old);
            std::signal(SIGXFSZ, oldHandler);
        }
        QCOMPARE(result.status, mogu::WriteStatus::IoError);
        QTEST(result.systemError, "error");
        QCOMPARE(readBytes(file()), before);
        QCOMPARE(entries(dir_->path()), QStringList{"game.mogu"});
    }

    // A new file is written whole under its name or not at all, and never
    // over anything that has the name, a link to nowhere included.
    void newFileNeverReplaces_data() {
        QTest::addColumn<QString>("there"); // "file", "link to nowhere", "" for nothing
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("error"); // 0 when written
        QTest::newRow("a free name") << "" << "new.bmp" << 0;
        QTest::newRow("a file of that name") << "file" << "new.bmp" << int(EEXIST);
        QTest::newRow("a link to nowhere") << "link to nowhere" << "new.bmp" << int(EEXIST);
        QTest::newRow("a folder that is not there") << "" << "gone/new.bmp" << int(ENOENT);
    }
    void newFileNeverReplaces() {
        QFETCH(QString, there);
        QFETCH(QString, name);
        QFETCH(int, error);
        if (there == "file")
            QVERIFY(writeBytes(file(name), "old"));
        else if (there == "link to nowhere")
            QVERIFY(QFile::link(file("nowhere"), file(name)));
        const QStringList before = entries(dir_->path());
        // writeNewFile() tells only whether it worked and leaves the reason in errno. It is
        // cleared first so that a value from an earlier call is not taken for this one's.
        errno = 0;
        const bool written = mogu::writeNewFile(str(file(name)), "new bytes");
        QCOMPARE(written ? 0 : errno, error);
        if (written) {
            QCOMPARE(readBytes(file(name)), QByteArray("new bytes"));
            // The bits any new file gets.
            const mode_t mask = umask(0);
            umask(mask);
            struct stat status {};
            // QCOMPARE further down takes the permission bits alone. With the common mask 022 they
            // would be 0644, which a temporary file created with narrower rights must be given
            // before it appears under its name.
            QVERIFY(stat(QFile::encodeName(file(name)).constData(), &status) == 0);
            QCOMPARE(status.st_mode & 07777, 0666 & ~mask);
            QCOMPARE(entries(dir_->path()), QStringList{name});
            return;
        }
        QCOMPARE(entries(dir_->path()), before);
        if (there == "file")
            QCOMPARE(readBytes(file(name)), QByteArray("old"));
        // Opening a dangling link with plain O_CREAT would create its target. That "nowhere" still
        // does not exist shows that the link was not followed.
        QVERIFY(!QFile::exists(file("nowhere")));
    }

    // A target that is no regular file is named for what it is, through a link too.
    void writeToOtherThanAFileFails_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<mogu::WriteStatus>("status");
        QTest::addColumn<int>("error");
        // A folder is told as a failed system call with its error number, while a pipe or a device
        // is refused as no file, with the error left at 0.
        const auto notAFile = mogu::WriteStatus::NotAFile, ioError = mogu::WriteStatus::IoError;
        QTest::newRow("folder is a file") << "plain/game.mogu" << ioError << ENOTDIR;
        QTest::newRow("directory") << "folder" << ioError << EISDIR;
        QTest::newRow("pipe") << "fifo" << notAFile << 0;
        QTest::newRow("symbolic link to a pipe") << "to-fifo" << notAFile << 0;
        QTest::newRow("symbolic link to /dev/null") << "to-null" << notAFile << 0;
    }

    void writeToOtherThanAFileFails() {
        QFETCH(QString, name);
        QVERIFY(writeBytes(file("plain"), "x"));
        QVERIFY(QDir(dir_->path()).mkdir("folder"));
        QVERIFY(mkfifo(str(file("fifo")).c_str(), 0600) == 0);
        // The targets are relative to the folder of the link. The write has to look at what a link
        // leads to, since the link by itself says nothing of a pipe or a device.
        QVERIFY(symlink("fifo", str(file("to-fifo")).c_str()) == 0);
        QVERIFY(symlink("/dev/null", str(file("to-null")).c_str()) == 0);
        const mogu::WriteResult result = writeEntry(file(name), "data", "k", "v");
        QTEST(result.status, "status");
        QTEST(result.systemError, "error");
        QVERIFY(!result);
        // The extra parentheses keep the commas of the list from being taken as separators of the
        // macro's arguments. The list itself shows that nothing was added, renamed or removed.
        QCOMPARE(entries(dir_->path()), (QStringList{"fifo", "folder", "plain", "to-fifo", "to-null"}));
        QCOMPARE(readBytes(file("plain")), QByteArray("x"));
        // Replacing "to-null" by a rename would leave a regular file in the place of the link, so
        // the link must still point where it did.
        QCOMPARE(QFileInfo(file("to-null")).symLinkTarget(), QStringLiteral("/dev/null"));
    }

    void writeThroughLinkReplacesTarget() {
        QVERIFY(QDir(dir_->path()).mkdir("real"));
        QVERIFY(writeBytes(file("real/game.mogu"), "[data]\r\nk=1\r\n"));
        QVERIFY(symlink("real/game.mogu", str(file("link.mogu")).c_str()) == 0);
        QVERIFY(writeEntry(file("link.mogu"), "data", "k", "2"));
        // A rename onto the path as given would replace the link and leave the old file untouched
        // behind it. The target has to be resolved first and replaced in its own folder.
        QVERIFY(QFileInfo(file("link.mogu")).isSymLink());
        QCOMPARE(readBytes(file("real/game.mogu")), QByteArray("[data]\r\nk=2\r\n"));
    }

    void writeKeepsPermissions() {
        QVERIFY(writeBytes(file("old.mogu"), "[data]\r\n"));
        QVERIFY(support::setMode(file("old.mogu"), 0640));
        // The strict mask separates the two cases. A replacement made like any new file would end
        // with 0600, so 0640 on the old one shows that its mode was carried over, while the new
        // file gets 0666 & ~077, which is 0600.
        const mode_t oldMask = umask(077);
        const bool wroteOld = bool(writeEntry(file("old.mogu"), "data", "k", "v"));
        const bool wroteNew = bool(writeEntry(file("new.mogu"), "data", "k", "v"));
        // The mask is restored before the first check, because a failed one returns at once and
        // the tests after it would create files under 077.
        umask(oldMask);
        QVERIFY(wroteOld && wroteNew);
        struct stat status {};
        QVERIFY(stat(str(file("old.mogu")).c_str(), &status) == 0);
        QCOMPARE(status.st_mode & 07777, 0640u);
        QVERIFY(stat(str(file("new.mogu")).c_str(), &status) == 0);
        QCOMPARE(status.st_mode & 07777, 0600u);
    }

    // Writes in a batch reach the file only at commit, all together; a batch
    // that is dropped leaves the file and the folder as they were.
    void batchLandsAtCommitOnly_data() {
        QTest::addColumn<bool>("fileExists");
        QTest::newRow("existing file") << true;
        QTest::newRow("new file") << false;
    }
    void batchLandsAtCommitOnly() {
        QFETCH(bool, fileExists);
        const QByteArray before = "; kept\r\n[data]\r\nk=old\r\n";
        if (fileExists) {
            QVERIFY(writeBytes(file(), before));
            QVERIFY(support::setMode(file(), 0640));
        }
        const QStringList folderBefore = entries(dir_->path());
        {
            // This batch lives in a block of its own, so its destructor runs before the checks
            // that follow. It also has to let go of the file there, or the second batch could not
            // begin.
            mogu::ProfileBatch dropped(str(file()));
            QVERIFY(dropped.begin());
            QVERIFY(dropped.put("data", "k", "dropped"));
        }
        QCOMPARE(entries(dir_->path()), folderBefore);
        QCOMPARE(readBytes(file()), fileExists ? before : QByteArray());

        mogu::ProfileBatch batch(str(file()));
        QVERIFY(batch.begin());
        QVERIFY(batch.put("data", "k", "new"));
        // A refused put does not spoil the batch: the value set before it stays, further puts are
        // taken and the commit still works.
        QCOMPARE(batch.put("data", "k", "🙂").status, mogu::WriteStatus::Unencodable);
        QVERIFY(batch.put("data", "j", "added"));
        QCOMPARE(readBytes(file()), fileExists ? before : QByteArray());
        QCOMPARE(entries(dir_->path()), folderBefore);
        QVERIFY(batch.commit());
        QCOMPARE(entries(dir_->path()), QStringList{"game.mogu"});
        // k is changed in its place and j goes below it, with the comment line untouched. Without
        // a file the batch starts from nothing, so the header is written as well.
        QCOMPARE(readBytes(file()), fileExists ? QByteArray("; kept\r\n[data]\r\nk=new\r\nj=added\r\n")
                                               : QByteArray("[data]\r\nk=new\r\nj=added\r\n"));
        struct stat status {};
        QVERIFY(stat(str(file()).c_str(), &status) == 0);
        if (fileExists)
            QCOMPARE(status.st_mode & 07777, 0640u);
        else
            QCOMPARE(status.st_mode & 07777, 0666u & ~currentMask());
    }

    // Batches on one file follow one another: the second finds the file held
    // while the first writes it, waits, and then reads and keeps what the first
    // wrote: a file replaced by a rename (the second must follow the name to
    // the new file), a hard-linked one rewritten in place, and one the first
    // creates (the folder is held while there is no file).
    void batchesFollowOneAnother_data() {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("hardLinked");
        QTest::newRow("replaced by a rename") << true << false;
        QTest::newRow("rewritten in place") << true << true;
        QTest::newRow("created by the first") << false << false;
    }

    void batchesFollowOneAnother() {
        QFETCH(bool, exists);
        QFETCH(bool, hardLinked);
        const QByteArray before = "[data]\r\nk=old\r\n";
        if (exists)
            QVERIFY(writeBytes(file(), before));
        if (hardLinked)
            QVERIFY(link(str(file()).c_str(), str(file("other.mogu")).c_str()) == 0);
        struct stat old {};
        // The result is not checked because one row has no file yet. The inode number is used only
        // for the hard-linked row, where the file exists.
        stat(str(file()).c_str(), &old);

        mogu::ProfileBatch first(str(file()));
        QVERIFY(first.begin());
        QVERIFY(first.put("data", "k", "first"));
        QVERIFY(first.put("data", "one", "1"));
        int waits = 0;
        bool firstLanded = false;
        // The second batch calls this each time it finds the file held, and tries again while the
        // result is true. Committing the first one from in here puts both writers on one thread in
        // a fixed order. The bound of 10 ends the test if the file never becomes free.
        mogu::ProfileBatch second(str(file()), [&](int) {
            // The first lands while the second waits for it.
            if (++waits == 1)
                firstLanded = bool(first.commit());
            return waits < 10;
        });
        // begin() must read the file after the wait and not before. If it used the old bytes, the
        // commit would bring back k=old and lose the entry one=1.
        QVERIFY(second.begin());
        QVERIFY(firstLanded);
        QVERIFY(second.put("data", "two", "2"));
        QVERIFY(second.commit());

        const QByteArray both = "[data]\r\nk=first\r\none=1\r\ntwo=2\r\n";
        QCOMPARE(readBytes(file()), both);
        if (hardLinked) {
            QCOMPARE(readBytes(file("other.mogu")), both);
            struct stat now {};
            QVERIFY(stat(str(file()).c_str(), &now) == 0);
            // A rename would give the name a new inode and leave other.mogu with the old content.
            // The same inode and equal bytes under both names show that the file was rewritten in
            // place.
            QCOMPARE(now.st_ino, old.st_ino);
        }
    }

    // A writer that cannot have the file gives up when its wait says so, with
    // a refusal that says why, and writes nothing.
    void writerGivesUpOnAHeldFile_data() {
        QTest::addColumn<bool>("exists");
        QTest::newRow("existing file") << true;
        QTest::newRow("new file") << false;
    }

    void writerGivesUpOnAHeldFile() {
        QFETCH(bool, exists);
        const QByteArray before = "[data]\r\nk=old\r\n";
        if (exists)
            QVERIFY(writeBytes(file(), before));
        // Held here as another batch holds it: the file, or its folder while there is none.
        const int held = open(str(exists ? file() : dir_->path()).c_str(), O_RDONLY | O_CLOEXEC);
        QVERIFY(held >= 0);
        // A flock lock belongs to the open file and not to the process, so this one stops the
        // batch below although both are in the same process. It ends when the descriptor is
        // closed.
        QVERIFY(flock(held, LOCK_EX) == 0);
        std::vector<int> attempts;
        // Attempts count from 1. The answer is true for 1 and 2 and false for 3, so the batch asks
        // three times and then gives up.
        mogu::ProfileBatch batch(str(file()), [&](int attempt) {
            attempts.push_back(attempt);
            return attempt < 3;
        });
        const mogu::WriteResult begun = batch.begin();
        close(held);
        QCOMPARE(begun.status, mogu::WriteStatus::Busy);
        QCOMPARE(attempts, (std::vector<int>{1, 2, 3}));
        // A batch whose begin() failed holds nothing to write, so put and commit are refused too.
        // A caller that ignores the first refusal still cannot change the file.
        QCOMPARE(batch.put("data", "k", "v").status, mogu::WriteStatus::IoError);
        QCOMPARE(batch.commit().status, mogu::WriteStatus::IoError);
        QCOMPARE(entries(dir_->path()), exists ? QStringList{"game.mogu"} : QStringList{});
        if (exists)
            QCOMPARE(readBytes(file()), before);
    }

    // A read (a load, an export) holds the file shared, so a writer's
    // rewrite in place is read whole: before it, or once the writer has let
    // go; a file replaced meanwhile by a rename is read as the new one, and
    // a writer that never lets go is told as a busy file, nothing read.
    void readerWaitsForAWriter_data() {
        QTest::addColumn<QString>("writer"); // what the writer does while the reader waits
        QTest::addColumn<QByteArray>("read");
        QTest::addColumn<int>("attempts");
        // The number is how often the reader had to ask its wait function. Here it gets the file
        // at once, so the function is not called and attempts stays 0.
        QTest::newRow("none") << "" << QByteArray("[data]\r\nk=old\r\n") << 0;
        QTest::newRow("rewrites in place") << "in place" << QByteArray("[data]\r\nk=rewritten\r\n") << 1;
        // Two waits: in the first the writer renames a new file into place and lets go. The reader
        // then holds a file that no longer has the name, so it has to start again with the new
        // one.
        QTest::newRow("replaces by a rename") << "rename" << QByteArray("[data]\r\nk=renamed\r\n") << 2;
        QTest::newRow("never lets go") << "holds" << QByteArray() << 3;
    }
    void readerWaitsForAWriter() {
        QFETCH(QString, writer);
        QFETCH(QByteArray, read);
        QVERIFY(writeBytes(file(), "[data]\r\nk=old\r\n"));
        // Opened for writing as well because the "in place" row truncates and rewrites the file
        // through the same descriptor that holds the lock.
        int held = open(str(file()).c_str(), O_RDWR | O_CLOEXEC);
        QVERIFY(held >= 0);
        if (!writer.isEmpty())
            QVERIFY(flock(held, LOCK_EX) == 0);
        int attempts = 0;
        bool written = true;
        // The function passed in plays the writer, so the change happens exactly while the reader
        // waits. It notes the attempt number and, except in the row that never lets go, finishes
        // its work and frees the file.
        const mogu::RegularFile found = mogu::readProfileFile(str(file()), [&](int attempt) {
            attempts = attempt;
            if (writer == "holds")
                return attempt < 3;
            if (writer == "in place") {
                // The file is empty between the truncation and the write. The lock is still held
                // at that point, so the reader cannot see it in that state.
                written = ftruncate(held, 0) == 0 && mogu::writeAll(held, "[data]\r\nk=rewritten\r\n", 0);
            } else if (held >= 0) {
                written = writeBytes(file("new.mogu"), "[data]\r\nk=renamed\r\n")
                          && rename(str(file("new.mogu")).c_str(), str(file()).c_str()) == 0;
            }
            if (held >= 0)
                close(held);
            // The -1 marks the descriptor as closed. A second call then neither renames again nor
            // closes a number that may by now belong to another file.
            held = -1;
            return true;
        });
        // Still open in the row without a writer and in the one where the writer never lets go.
        if (held >= 0)
            close(held);
        QVERIFY(written);
        QTEST(attempts, "attempts");
        QCOMPARE(QByteArray::fromStdString(found.bytes), read);
        // An empty expected text stands for the row in which the reader gives up. The refusal must
        // then be a failure with the error of a lock that is held, not an empty file read with
        // success.
        QCOMPARE(found.state, read.isEmpty() ? mogu::RegularFile::State::Failed : mogu::RegularFile::State::Read);
        if (read.isEmpty())
            QCOMPARE(found.error, EWOULDBLOCK);
    }

    // A file past the limit is no settings file: it is never read whole, found
    // by its size before reading or, when it grows, while reading.
    void sizeBound_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("state");
        // The file written below has 16 bytes: 8 for the header line and 8 for "mogu=1" with its
        // line end. The limit itself is still allowed, and 15 is one too few.
        QTest::newRow("at the limit") << "game.mogu" << 16 << int(mogu::RegularFile::State::Read);
        QTest::newRow("past the limit") << "game.mogu" << 15 << int(mogu::RegularFile::State::TooLarge);
        // The kernel gives this file a size of 0 and then more bytes.
        QTest::newRow("grows while read") << "/proc/self/status" << 64 << int(mogu::RegularFile::State::TooLarge);
    }
    void sizeBound() {
        QFETCH(QString, path);
        QFETCH(int, limit);
        QVERIFY(writeBytes(file(), "[data]\r\nmogu=1\r\n"));
        const mogu::RegularFile read = mogu::readRegularFile(str(path.startsWith('/') ? path : file(path)),
                                                             std::size_t(limit));
        QTEST(int(read.state), "state");
        // A file over the limit gives no bytes at all, not its first part, so a caller cannot take
        // a cut file for a complete one.
        QVERIFY(read.state == mogu::RegularFile::State::Read ? read.bytes.size() == 16 : read.bytes.empty());
        // For the growing file the size reported at first is 0, so the size in the result has to
        // come from what was read. At least 65 for a limit of 64 shows that the reader went one
        // byte past the limit to notice.
        QVERIFY(read.size >= std::uint64_t(read.state == mogu::RegularFile::State::Read ? 16 : limit + 1));
    }

    // A sparse file takes no room on disk, whatever size it claims.
    void tooLargeFileIsNoSettingsFile() {
        const QByteArray game = "[data]\r\nmogu=1\r\n";
        const qint64 size = support::kTooLargeBytes;
        // The file begins with a valid entry mogu=1. The reads below must still give the fallback
        // 0, so a reader that looks at the beginning only would be noticed.
        QVERIFY(support::writeTooLarge(file(), game, size));
        QCOMPARE(support::readProfileString(str(file()), "data", "mogu", "0"), std::string("0"));
        QCOMPARE(support::readProfile(str(file())).read("data", "mogu", "0"), std::string("0"));

        mogu::ProfileBatch batch(str(file()));
        const mogu::WriteResult begun = batch.begin();
        QCOMPARE(begun.status, mogu::WriteStatus::TooLarge);
        // The refusal carries the real size of the file, which lets a caller name it in a message.
        QCOMPARE(begun.fileSize, std::uint64_t(size));
        QCOMPARE(batch.put("data", "k", "v").status, mogu::WriteStatus::IoError);
        QCOMPARE(batch.commit().status, mogu::WriteStatus::IoError);
        // The size and the first bytes are both checked, since a write that cut the file down to a
        // small valid one would change the first of them and could leave the second as it was.
        QCOMPARE(QFileInfo(file()).size(), qint64(size));
        QCOMPARE(readBytes(file()).left(game.size()), game);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// below because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestProfile)
#include "tst_profile.moc"
