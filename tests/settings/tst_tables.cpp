// The colour codes, the key table with its reading rules, and the maker's output file name.
#include "settings/colours.h"
#include "settings/keys.h"

#include <QTest>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

namespace {
QByteArray bytes(std::string_view text) { return QByteArray(text.data(), qsizetype(text.size())); }

int keyIndex(const char* key) {
    const mogu::KeySpec* entry = mogu::findKey(key);
    return entry ? int(entry - mogu::kKeys.data()) : -1;
}
} // namespace

class TestTables : public QObject {
    Q_OBJECT

private slots:
    // The 14 codes by colour name, in the sample card's order (left
    // column, then right); each stands for the value its eight hex digits spell.
    void colourCodes_data() {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<int>("position");
        int position = 0;
        for (const auto& [name, code] :
             {std::pair{"black", "&H00000000&"}, {"red", "&H000000FF&"}, {"orange", "&H000080FF&"},
              {"yellow", "&H0000FFFF&"}, {"green", "&H0000FF00&"}, {"blue", "&H00FF0000&"},
              {"magenta", "&H00FF00FF&"}, {"white", "&H00FFFFFF&"}, {"dark red", "&H00000080&"},
              {"brown", "&H00004080&"}, {"olive", "&H0000C0C0&"}, {"dark green", "&H00008000&"},
              {"dark blue", "&H00C00000&"}, {"purple", "&H00C000C0&"}})
            QTest::newRow(name) << QByteArray(code) << position++;
    }

    void colourCodes() {
        QFETCH(QByteArray, code);
        QFETCH(int, position);
        QCOMPARE(mogu::kColourCodes.size(), std::size_t(14));
        const mogu::ColourCode& colour = mogu::kColourCodes[std::size_t(position)];
        QCOMPARE(bytes(colour.name), QByteArray(QTest::currentDataTag()));
        QCOMPARE(bytes(colour.code), code);
        bool hex = false;
        QCOMPARE(code.mid(2, 8).toUInt(&hex, 16), colour.value);
        QVERIFY(hex);
        QCOMPARE(mogu::colourFromCode(colour.code), std::optional(colour.value));
    }

    // A value is 0x00BBGGRR: red in the low byte.
    void colourBytes() { QCOMPARE(mogu::toRgb(0x004080), (mogu::Rgb{0x80, 0x40, 0x00})); }

    void otherTextsAreNoColour_data() {
        QTest::addColumn<QByteArray>("code");
        QTest::newRow("lower case") << QByteArray("&h0000ff00&");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("not on the card") << QByteArray("&H00123456&");
        QTest::newRow("blank around") << QByteArray(" &H00000000&");
        QTest::newRow("no closing &") << QByteArray("&H00000000");
    }

    void otherTextsAreNoColour() {
        QFETCH(QByteArray, code);
        QVERIFY(!mogu::colourFromCode(code.toStdString()));
    }

    // The 23 entries as the file format has them, in write order: the one
    // place the tests spell out every default.
    void keyTable_data() {
        QTest::addColumn<QByteArray>("makerDefault");
        QTest::addColumn<QByteArray>("launcherDefault");
        QTest::addColumn<mogu::ReadAs>("readAs");
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<int>("position");
        int position = 0;
        const auto row = [&](const char* key, const char* maker, const char* launcher, mogu::ReadAs readAs,
                             const char* page, const char* field) {
            QTest::newRow(key) << QByteArray(maker) << QByteArray(launcher) << readAs << QByteArray(page)
                               << QByteArray(field) << position++;
        };
        row("mname", "mogu.ico", "", mogu::ReadAs::Text, "Form2", "fname");
        row("aname", "kihon.ico", "", mogu::ReadAs::Text, "Form3", "fname");
        row("wcolor", "&H00008000&", "", mogu::ReadAs::ColourCode, "Form4", "c1");
        row("mcolor", "&H0000FF00&", "", mogu::ReadAs::ColourCode, "Form4", "c2");
        row("fontcolor", "&H00FFFFFF&", "", mogu::ReadAs::ColourCode, "Form5", "c1");
        row("backcolor", "&H00000000&", "", mogu::ReadAs::ColourCode, "Form5", "c2");
        row("point", "5", "5", mogu::ReadAs::LenientNumber, "Form6", "p");
        row("time", "60", "60", mogu::ReadAs::Text, "Form6", "t");
        row("title", "もぐらたたき", "もぐらたたき", mogu::ReadAs::Text, "Form7", "title");
        row("hp", "なし", "なし", mogu::ReadAs::Text, "Form7", "hp");
        row("sakusya", "ZUKU", "ZUKU", mogu::ReadAs::Text, "Form7", "sakusya");
        row("mogu", "1", "0", mogu::ReadAs::GameMarker, "", "");
        row("msp", "500", "500", mogu::ReadAs::MoleInterval, "Form11", "speed");
        row("x1", "16", "16", mogu::ReadAs::HoleCoordinate, "Form12", "x1");
        row("y1", "16", "16", mogu::ReadAs::HoleCoordinate, "Form12", "y1");
        row("x2", "72", "72", mogu::ReadAs::HoleCoordinate, "Form12", "x2");
        row("y2", "16", "16", mogu::ReadAs::HoleCoordinate, "Form12", "y2");
        row("x3", "128", "128", mogu::ReadAs::HoleCoordinate, "Form12", "x3");
        row("y3", "16", "16", mogu::ReadAs::HoleCoordinate, "Form12", "y3");
        row("x4", "40", "40", mogu::ReadAs::HoleCoordinate, "Form13", "x4");
        row("y4", "64", "64", mogu::ReadAs::HoleCoordinate, "Form13", "y4");
        row("x5", "96", "96", mogu::ReadAs::HoleCoordinate, "Form13", "x5");
        row("y5", "64", "64", mogu::ReadAs::HoleCoordinate, "Form13", "y5");
    }

    void keyTable() {
        QFETCH(int, position);
        QCOMPARE(keyIndex(QTest::currentDataTag()), position);
        const mogu::KeySpec& entry = mogu::kKeys[std::size_t(position)];
        QTEST(bytes(entry.makerDefault), "makerDefault");
        QTEST(bytes(entry.launcherDefault), "launcherDefault");
        QTEST(entry.readAs, "readAs");
        QTEST(bytes(entry.page), "page");
        QTEST(bytes(entry.field), "field");
        QCOMPARE(mogu::findKey(entry.key), &entry);
        QCOMPARE(mogu::findField(entry.page, entry.field), entry.page.empty() ? nullptr : &entry);
        QVERIFY(entry.page.empty() == entry.label.empty());
    }

    void keyTableOrder() {
        QCOMPARE(mogu::kKeys.size(), std::size_t(23));
        QVERIFY(!mogu::findKey("MOGU"));
        QVERIFY(!mogu::findField("", ""));
        QVERIFY(!mogu::findField("Form12", "x4"));
    }

    // The launcher and the preview place holes by this one rule.
    void holeCoordinate_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("placed");
        QTest::addColumn<double>("value");
        QTest::newRow("number") << QByteArray("72") << true << 72.0;
        QTest::newRow("fraction") << QByteArray(" 2.5 ") << true << 2.5;
        QTest::newRow("negative") << QByteArray("-34") << true << -34.0;
        QTest::newRow("hexadecimal") << QByteArray("&H10") << true << 16.0;
        QTest::newRow("largest a window holds") << QByteArray("32767") << true << 32767.0;
        QTest::newRow("beyond a window") << QByteArray("40000") << false << 0.0;
        QTest::newRow("not a number") << QByteArray("abc") << false << 0.0;
        QTest::newRow("leading number only") << QByteArray("12abc") << false << 0.0;
        QTest::newRow("empty") << QByteArray("") << false << 0.0;
    }
    void holeCoordinate() {
        QFETCH(QByteArray, text);
        QFETCH(bool, placed);
        QFETCH(double, value);
        const std::optional<double> coordinate = mogu::holeCoordinate(text.toStdString());
        QCOMPARE(coordinate.has_value(), placed);
        if (placed)
            QCOMPARE(*coordinate, value);
    }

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

    void versionText() { QCOMPARE(mogu::kVersionText, "Ver0.95"); }

    // Hole 1 is x1 and y1, and so on; the design's hole places are the
    // coordinates both programs default to.
    void holePlacesAreTheDefaults() {
        for (std::size_t i = 0; i < mogu::kHolePlaces.size(); ++i) {
            const std::string n = std::to_string(i + 1);
            const mogu::HolePlace place = mogu::kHolePlaces[i];
            const mogu::HoleKeys& keys = mogu::kHoleKeys[i];
            for (const auto& [axis, key, value] :
                 {std::tuple{"x", keys.x, place.x}, std::tuple{"y", keys.y, place.y}}) {
                QCOMPARE(key->key, axis + n);
                QCOMPARE(key->makerDefault, std::to_string(value));
                QCOMPARE(key->launcherDefault, std::to_string(value));
            }
        }
    }

    void makerOutputPath_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("output");
        QTest::newRow("plain") << "/opt/kit/pokorin" << "/opt/kit/pokorin.mogu";
        QTest::newRow("extension and capitals") << "/opt/Kit/POKORIN.exe" << "/opt/Kit/pokorin.mogu";
        QTest::newRow("root folder") << "/pokorin" << "/pokorin.mogu";
        QTest::newRow("folder ending in /") << "/opt/kit//pokorin" << "/opt/kit/pokorin.mogu";
        QTest::newRow("last extension only") << "/a.b/poko.rin.bin" << "/a.b/poko.rin.mogu";
    }

    void makerOutputPath() {
        QFETCH(QString, program);
        QTEST(QString::fromStdString(mogu::makerOutputPath(program.toStdString())), "output");
    }
};

QTEST_GUILESS_MAIN(TestTables)
#include "tst_tables.moc"
