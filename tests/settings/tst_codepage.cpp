// Code page 932 as Windows has it, not plain Shift_JIS: backslash and tilde
// stay ASCII, the NEC and IBM extensions are there, and bad bytes are marked.
#include "settings/codepage.h"
#include "support/profiletools.h"

#include <QTest>

// Runs byte strings through the conversions between code page 932 and UTF-8, the character reader,
// the name comparison and the UTF-8 check, and compares the results with tables. The reader and
// the name comparison are also held against the converter itself, so the three cannot drift apart.
// The tests share no state and can run in any order.
class TestCodepage : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data() {
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<QByteArray>("cp932");
        QTest::newRow("backslash") << QByteArray("\\") << QByteArray("\x5C");
        QTest::newRow("tilde") << QByteArray("~") << QByteArray("\x7E");
        QTest::newRow("fullwidth tilde") << QByteArray("～") << QByteArray("\x81\x60");
        QTest::newRow("NEC circled one") << QByteArray("①") << QByteArray("\x87\x40");
        QTest::newRow("IBM small roman one") << QByteArray("ⅰ") << QByteArray("\xFA\x40");
        QTest::newRow("halfwidth katakana") << QByteArray("ｱ") << QByteArray("\xB1");
        // Both characters end in byte 0x5C, the code of the backslash, so a converter working byte
        // by byte would find two backslashes here.
        QTest::newRow("trail byte 0x5C") << QByteArray("ソ表") << QByteArray("\x83\x5C\x95\x5C");
    }

    void roundTrip() {
        QFETCH(QByteArray, utf8);
        QFETCH(QByteArray, cp932);
        // Each row must hold in both directions, so a character with two codes can appear here
        // only with the one the encoder picks.
        QCOMPARE(QByteArray::fromStdString(mogu::cp932ToUtf8(cp932.toStdString())), utf8);
        const auto encoded = mogu::utf8ToCp932(utf8.toStdString());
        QVERIFY(encoded);
        QCOMPARE(QByteArray::fromStdString(*encoded), cp932);
    }

    void decodeMarksBadBytes_data() {
        QTest::addColumn<QByteArray>("cp932");
        QTest::addColumn<QByteArray>("utf8");
        // The literal is split because a hex escape takes every hex digit after it, and b is one.
        QTest::newRow("undefined single byte") << QByteArray("a\x80" "b") << QByteArray("a\uFFFDb");
        QTest::newRow("unassigned pair is one character") << QByteArray("\x85\x40") << QByteArray("\uFFFD");
        // The newline cannot be a trail byte, so it survives and only the lead byte is replaced.
        QTest::newRow("lead byte without trail") << QByteArray("\x83\n") << QByteArray("\uFFFD\n");
        QTest::newRow("lead byte at the end") << QByteArray("a\x83") << QByteArray("a\uFFFD");
        QTest::newRow("NEC-selected IBM extension") << QByteArray("\xED\x40") << QByteArray("纊");
    }

    void decodeMarksBadBytes() {
        QFETCH(QByteArray, cp932);
        QTEST(QByteArray::fromStdString(mogu::cp932ToUtf8(cp932.toStdString())), "utf8");
    }

    void encodeNamesFirstBadCharacter_data() {
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<QByteArray>("bad");
        // Encoding passes あ and stops at the first emoji; the second is not reported.
        QTest::newRow("emoji") << QByteArray("あ🙂x😀") << QByteArray("🙂");
        QTest::newRow("ill-formed UTF-8") << QByteArray("a\xC0\x80") << QByteArray("\uFFFD");
    }

    void encodeNamesFirstBadCharacter() {
        QFETCH(QByteArray, utf8);
        std::string bad;
        QVERIFY(!mogu::utf8ToCp932(utf8.toStdString(), &bad));
        QTEST(QByteArray::fromStdString(bad), "bad");
    }

    // Every character, and every lead byte without its trail byte, reads as
    // the conversion reads it.
    void charactersReadAsConverted() {
        for (int first = 0; first < 256; ++first) {
            for (int second = 0; second < 256; ++second) {
                // The braces make a string of exactly two chars, zero bytes included.
                std::string bytes{char(first), char(second)};
                std::u32string walked;
                // Each length must be at least 1 and at most what is left, or the walk would not
                // end or would run past the bytes. 83 5C is one step of 2; 83 0A is two steps of
                // 1, giving U+FFFD and U+000A.
                for (std::string_view rest = bytes; !rest.empty();) {
                    const mogu::Character character = mogu::cp932CharacterAt(rest);
                    QCOMPARE(character.length, mogu::cp932CharLength(rest));
                    walked += character.code;
                    rest.remove_prefix(character.length);
                }
                const QString converted = QString::fromStdString(mogu::cp932ToUtf8(bytes));
                QVERIFY2(converted.toStdU32String() == walked, qPrintable(QByteArray(bytes.data(), 2).toHex()));
            }
        }
    }

    void sameFoldedName_data() {
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<bool>("cp932");
        QTest::addColumn<bool>("same");
        QTest::newRow("ASCII letters ignore case") << QByteArray("Mogu") << QByteArray("mOGU") << true << true;
        QTest::newRow("fullwidth letters ignore case")
            << QByteArray("\x82\x81") << QByteArray("\x82\x60") << true << true;
        QTest::newRow("NEC and IBM codes of one character") << QByteArray("\xED\x40") << QByteArray("\xFA\x5C") << true
                                                            << true;
        // 0x61 and 0x41 are a and A in ASCII, but here they are halves of two different katakana,
        // so folding single bytes would wrongly match them.
        QTest::newRow("trail bytes that are letters keep their case")
            << QByteArray("\x83\x61") << QByteArray("\x83\x41") << true << false;
        // Names of different byte lengths can be equal, so unequal lengths prove nothing.
        QTest::newRow("two bytes that form no character are one U+FFFD")
            << QByteArray("\x85\x40") << QByteArray("\xFF") << true << true;
        QTest::newRow("a longer name is another") << QByteArray("ab") << QByteArray("abc") << true << false;
        QTest::newRow("Greek in UTF-8") << QString("αβγ").toUtf8() << QString("ΑΒΓ").toUtf8() << false << true;
        QTest::newRow("ill-formed UTF-8 is U+FFFD")
            << QByteArray("a\xFF") << QString("a\uFFFD").toUtf8() << false << true;
    }

    void sameFoldedName() {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(bool, cp932);
        QFETCH(bool, same);
        // The same answer as comparing the converted, folded names.
        const auto folded = [&](const QByteArray& name) {
            return support::foldedName(cp932 ? mogu::cp932ToUtf8(name.toStdString()) : name.toStdString());
        };
        // Checks the row's own expectation first, which tells a wrong row from a wrong comparison.
        QCOMPARE(folded(a) == folded(b), same);
        QCOMPARE(mogu::sameFoldedName(a.toStdString(), b.toStdString(), cp932), same);
        // Swapped, so that a name that is only the start of the other is refused from either side.
        QCOMPARE(mogu::sameFoldedName(b.toStdString(), a.toStdString(), cp932), same);
    }

    // Whether a file is taken as UTF-8 hangs on this check.
    void validUtf8_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        QTest::newRow("ASCII") << QByteArray("abc") << true;
        QTest::newRow("three and four bytes") << QByteArray("表🙂") << true;
        QTest::newRow("code page 932") << QByteArray("\x83\x5C\x95\x5C") << false;
        // These two bytes would spell a slash, which has a one-byte form.
        QTest::newRow("overlong") << QByteArray("\xC0\xAF") << false;
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << false;
        // Decodes to 0x110000, one past the last code point.
        QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false;
        // The first two of the three bytes of 表.
        QTest::newRow("cut short") << QByteArray("a\xE8\xA1") << false;
    }

    void validUtf8() {
        QFETCH(QByteArray, bytes);
        QTEST(mogu::isValidUtf8(bytes.toStdString()), "valid");
    }
};

QTEST_GUILESS_MAIN(TestCodepage)
#include "tst_codepage.moc"
