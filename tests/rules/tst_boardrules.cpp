// How a game's entries dress the board in both front ends: a colour code that
// is none of the 14 leaves the part its own colour, and a hole's entry moves
// it to the rounded pixel or, when it is no coordinate, not at all; a
// picture larger than its place in a hole is drawn whole, scaled down.
#include "rules/board.h"

#include <QTest>

// Feeds colour codes, hole coordinates and picture sizes to three plain functions and compares
// what comes back. Qt Test runs the slot ending in _data first, then calls its partner once for
// each row. A QFETCH name and type must match a column of that table, so the two slots change
// together. Rows share no state.
class TestBoardRules : public QObject {
    Q_OBJECT

private slots:
    void colours_data() {
        QTest::addColumn<int>("part");
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<uint>("colour");
        using mogu::BoardPart;
        QTest::newRow("window, purple") << int(BoardPart::Window) << QByteArray("&H00C000C0&") << uint(mogu::kPurple);
        QTest::newRow("window, missing") << int(BoardPart::Window) << QByteArray() << uint(mogu::kDarkGreen);
        // The same digits in capitals give blue in the ink row below, so the match is
        // case-sensitive and this code falls back to the field's green.
        QTest::newRow("field, lower case") << int(BoardPart::Field) << QByteArray("&h00ff0000&") << uint(mogu::kGreen);
        QTest::newRow("back, not on the card") << int(BoardPart::DisplayBack) << QByteArray("&H00123456&")
                                               << uint(mogu::kBlack);
        QTest::newRow("ink, blue") << int(BoardPart::DisplayInk) << QByteArray("&H00FF0000&") << uint(mogu::kBlue);
        QTest::newRow("ink, no code") << int(BoardPart::DisplayInk) << QByteArray("red") << uint(mogu::kWhite);
    }
    void colours() {
        QFETCH(int, part);
        QFETCH(QByteArray, code);
        QFETCH(uint, colour);
        // The part travels through the table as an int and is cast back here; both sides are uint
        // because QCOMPARE wants one type.
        QCOMPARE(uint(mogu::boardColour(mogu::BoardPart(part), code.toStdString())), colour);
    }

    void holePixels_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("pixel"); // -1000: the hole stays
        QTest::newRow("whole") << QByteArray("40") << 40;
        QTest::newRow("blanks around a fraction") << QByteArray(" 2.5 ") << 3;
        QTest::newRow("negative") << QByteArray("-34") << -34;
        QTest::newRow("not a number") << QByteArray("abc") << -1000;
        QTest::newRow("half rounds away from 0") << QByteArray("16.5") << 17;
        // Ties go away from 0 on both sides: -0.5 gives -1, where adding a half and flooring would
        // give 0.
        QTest::newRow("negative half") << QByteArray("-0.5") << -1;
        QTest::newRow("hexadecimal") << QByteArray("&H20") << 32;
        QTest::newRow("edge of a window coordinate") << QByteArray("32767") << 32767;
        // One past the largest signed 16-bit number is refused, not clamped to 32767.
        QTest::newRow("beyond it") << QByteArray("32768") << -1000;
        QTest::newRow("lenient only") << QByteArray("12px") << -1000;
        QTest::newRow("empty") << QByteArray() << -1000;
    }
    void holePixels() {
        QFETCH(QByteArray, text);
        QFETCH(int, pixel);
        // An empty result turns into -1000, so no row may use -1000 as a real coordinate.
        QCOMPARE(mogu::holePixel(text.toStdString()).value_or(-1000), pixel);
    }

    void pictureSizes_data() {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("shown");
        QTest::newRow("the place") << QSize(32, 32) << QSize(32, 32);
        QTest::newRow("smaller, as it is") << QSize(16, 16) << QSize(16, 16);
        QTest::newRow("a hole's size") << QSize(34, 34) << QSize(32, 32);
        QTest::newRow("twice") << QSize(64, 64) << QSize(32, 32);
        QTest::newRow("three times") << QSize(96, 96) << QSize(32, 32);
        QTest::newRow("wide") << QSize(64, 48) << QSize(32, 24);
        // The longer side sets the scale for both: 32/100 makes 30 into 9.6, rounded to 10.
        QTest::newRow("tall, rounded") << QSize(30, 100) << QSize(10, 32);
        QTest::newRow("one side only too long") << QSize(40, 8) << QSize(32, 6);
        // By scale the height would be 32/16384 of a pixel, which rounds to 0; the lower bound of
        // 1 keeps the line visible.
        QTest::newRow("a line keeps a pixel") << QSize(16384, 1) << QSize(32, 1);
        QTest::newRow("a large picture") << QSize(16384, 16384) << QSize(32, 32);
    }
    void pictureSizes() {
        QFETCH(QSize, picture);
        QFETCH(QSize, shown);
        const mogu::PictureSize size = mogu::shownPictureSize(picture.width(), picture.height());
        QCOMPARE(QSize(size.width, size.height), shown);
    }
};

QTEST_GUILESS_MAIN(TestBoardRules)
#include "tst_boardrules.moc"
