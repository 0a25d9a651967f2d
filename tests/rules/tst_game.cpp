// What a game's entries make of the board and the round, as the launcher,
// the maker's preview and the page take it: the marker, the board a load
// dresses (a bad entry keeps what the board showed), the mole interval, the
// round's length and points.
#include "rules/game.h"

#include <QTest>

namespace {
struct Entry {
    mogu::KnownKey key;
    const char* text;
};
// Entries as a file gives them: every launcher default, then `set`.
mogu::GameEntries entriesWith(std::initializer_list<Entry> set) {
    mogu::GameEntries entries;
    for (const mogu::KeySpec& key : mogu::kKeys)
        entries[key] = key.launcherDefault;
    for (const auto& [key, text] : set)
        entries[key] = text;
    return entries;
}
} // namespace

class TestGame : public QObject {
    Q_OBJECT

private slots:
    void gameMarker_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("game");
        QTest::newRow("1") << QByteArray("1") << true;
        QTest::newRow("2") << QByteArray("2") << true;
        QTest::newRow("-1") << QByteArray("-1") << true;
        QTest::newRow("0") << QByteArray("0") << false;
        QTest::newRow("empty") << QByteArray("") << false;
        QTest::newRow("abc") << QByteArray("abc") << false;
        QTest::newRow("1abc") << QByteArray("1abc") << false;
    }
    void gameMarker() {
        QFETCH(QByteArray, text);
        QTEST(mogu::isGameMarker(text.toStdString()), "game");
    }


    // A load dresses the board it finds: good entries set their part or
    // coordinate, bad ones keep what the board showed, the former game's.
    void dressedBoard() {
        const mogu::BoardLook first = mogu::dressedBoard(
            mogu::kBoardBeforeAnyGame, entriesWith({{"wcolor", "&H00C000C0&"}, {"mcolor", "&H00000000&"},
                                                    {"x1", "0"}, {"y1", "79.6"}, {"x3", "abc"}}));
        QCOMPARE(first.colour(mogu::BoardPart::Window), mogu::kPurple);
        QCOMPARE(first.colour(mogu::BoardPart::Field), mogu::kBlack);
        QCOMPARE(first.colour(mogu::BoardPart::DisplayInk), mogu::kWhite);
        QCOMPARE(first.places[0].x, 0);
        QCOMPARE(first.places[0].y, 80);
        QCOMPARE(first.places[2].x, mogu::kHolePlaces[2].x);

        const mogu::BoardLook second = mogu::dressedBoard(
            first, entriesWith({{"wcolor", "&h00ff0000&"}, {"mcolor", ""}, {"fontcolor", "&H0000FFFF&"},
                                {"x1", "40000"}, {"y1", "12px"}, {"x2", "5"}}));
        QCOMPARE(second.colour(mogu::BoardPart::Window), mogu::kPurple);
        QCOMPARE(second.colour(mogu::BoardPart::Field), mogu::kBlack);
        QCOMPARE(second.colour(mogu::BoardPart::DisplayInk), mogu::kYellow);
        QCOMPARE(second.places[0].x, 0);
        QCOMPARE(second.places[0].y, 80);
        QCOMPARE(second.places[1].x, 5);
        // Nothing in a file of defaults moves what a first load shows.
        QVERIFY(mogu::dressedBoard(mogu::kBoardBeforeAnyGame, entriesWith({})) == mogu::kBoardBeforeAnyGame);
    }

    // msp sets the mole interval only as a strict number within 100 to 5000 ms.
    void moleInterval_data() {
        QTest::addColumn<QByteArray>("msp");
        QTest::addColumn<int>("interval");
        QTest::newRow("maker default") << QByteArray("500") << 500;
        QTest::newRow("faster") << QByteArray("200") << 200;
        QTest::newRow("lowest") << QByteArray("100") << 100;
        QTest::newRow("highest") << QByteArray("5000") << 5000;
        QTest::newRow("blanks around") << QByteArray(" 300\t") << 300;
        QTest::newRow("fraction rounds") << QByteArray("250.6") << 251;
        QTest::newRow("hexadecimal") << QByteArray("&H100") << 256;
        QTest::newRow("just too fast") << QByteArray("99.9") << 500;
        QTest::newRow("zero") << QByteArray("0") << 500;
        QTest::newRow("negative") << QByteArray("-200") << 500;
        QTest::newRow("too slow") << QByteArray("5001") << 500;
        QTest::newRow("huge") << QByteArray("1e300") << 500;
        QTest::newRow("missing key") << QByteArray() << 500;
        QTest::newRow("lenient only") << QByteArray("200ms") << 500;
        QTest::newRow("no number") << QByteArray("fast") << 500;
    }
    void moleInterval() {
        QFETCH(QByteArray, msp);
        QTEST(mogu::moleInterval(msp.toStdString()), "interval");
        QTEST(mogu::moleInterval(entriesWith({{"msp", msp.constData()}})), "interval");
    }

    void roundFromTheGame() {
        mogu::Round round;
        mogu::setUpRound(round, entriesWith({{"time", "1e9"}, {"point", "2.5"}}));
        QCOMPARE(round.roundLength(), std::string("86400"));
        QCOMPARE(round.pointsPerHit(), std::string("2.5"));
    }
};

QTEST_GUILESS_MAIN(TestGame)
#include "tst_game.moc"
