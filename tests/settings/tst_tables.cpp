// The colour codes, the key table and the maker's output file name.
#include "settings/colours.h"
#include "settings/keys.h"

#include <QTest>
#include <string>
#include <utility>

class TestTables : public QObject {
    Q_OBJECT

private slots:
    // The colour sample card lists the codes in this order, left column first.
    void colourCodesInCardOrder() {
        const std::pair<const char*, std::uint32_t> expected[] = {
            {"&H00000000&", 0},        {"&H000000FF&", 255},      {"&H000080FF&", 33023},
            {"&H0000FFFF&", 65535},    {"&H0000FF00&", 65280},    {"&H00FF0000&", 16711680},
            {"&H00FF00FF&", 16711935}, {"&H00FFFFFF&", 16777215}, {"&H00000080&", 128},
            {"&H00004080&", 16512},    {"&H0000C0C0&", 49344},    {"&H00008000&", 32768},
            {"&H00C00000&", 12582912}, {"&H00C000C0&", 12583104},
        };
        QCOMPARE(mogu::kColourCodes.size(), std::size(expected));
        for (std::size_t i = 0; i < std::size(expected); ++i) {
            QCOMPARE(QByteArray(mogu::kColourCodes[i].code.data(), mogu::kColourCodes[i].code.size()),
                     QByteArray(expected[i].first));
            QCOMPARE(mogu::kColourCodes[i].value, expected[i].second);
            QCOMPARE(mogu::colourFromCode(expected[i].first), std::optional(expected[i].second));
        }
        QCOMPARE(mogu::toRgb(0x004080), (mogu::Rgb{0x80, 0x40, 0x00}));
    }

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

    void keyTable() {
        QCOMPARE(mogu::kKeys.front().key, "mname");
        QCOMPARE(mogu::kKeys.back().key, "y5");
        const mogu::KeySpec* mogu = mogu::findKey("mogu");
        QVERIFY(mogu);
        QCOMPARE(mogu->makerDefault, "1");
        QCOMPARE(mogu->launcherDefault, "0");
        QVERIFY(mogu->page.empty() && mogu->field.empty());
        const mogu::KeySpec* msp = mogu::findKey("msp");
        QVERIFY(msp && msp->readByLauncher);
        QCOMPARE(msp->launcherDefault, "500");
        QCOMPARE(mogu::findKey("x4")->page, "Form13");
        QVERIFY(!mogu::findKey("MOGU"));
        for (const mogu::KeySpec& entry : mogu::kKeys)
            QCOMPARE(mogu::findKey(entry.key), &entry);
    }

    // The design's hole places are the coordinates both programs default to.
    void holePlacesAreTheDefaults() {
        for (std::size_t i = 0; i < mogu::kHolePlaces.size(); ++i) {
            const std::string n = std::to_string(i + 1);
            const mogu::HolePlace place = mogu::kHolePlaces[i];
            for (const auto& [axis, value] : {std::pair{"x", place.x}, std::pair{"y", place.y}}) {
                const mogu::KeySpec* entry = mogu::findKey(axis + n);
                QVERIFY(entry);
                QCOMPARE(entry->makerDefault, std::to_string(value));
                QCOMPARE(entry->launcherDefault, std::to_string(value));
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
