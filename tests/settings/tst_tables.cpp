// The colour codes, the key table's lookups and rules, and the maker's output file name.
#include "settings/colours.h"
#include "settings/keys.h"

#include <QTest>
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace {
// Checks the colour card, the key table and the path rule for the maker's output. Slots whose
// names end in _data fill rows, and Qt Test runs the slot of the same name once per row, fetching
// columns by name, so the column names in both must agree. The string views of the tables are
// copied into byte arrays first, which compare by content and show their text when a check fails.
QByteArray bytes(std::string_view text) { return QByteArray(text.data(), qsizetype(text.size())); }
} // namespace

class TestTables : public QObject {
    Q_OBJECT

private slots:
    // The 14 codes by colour name, in the sample card's order (left
    // column, then right), each read as its colour's value.
    void colourCodes_data() {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<int>("position");
        // Counts the rows so that each one knows its index in the table: black is 0, dark red 8.
        // Reordering the rows or the table alone breaks the test.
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
        // Comes before the indexing: a failed QCOMPARE leaves the function, so a shorter table is
        // not read past its end.
        QCOMPARE(mogu::kColourCodes.size(), std::size_t(14));
        const mogu::ColourCode& colour = mogu::kColourCodes[std::size_t(position)];
        // The row's name doubles as the expected colour name.
        QCOMPARE(bytes(colour.name), QByteArray(QTest::currentDataTag()));
        QCOMPARE(bytes(colour.code), code);
        QCOMPARE(mogu::colourFromCode(colour.code), std::optional(colour.value));
    }

    // A value is 0x00BBGGRR: red in the low byte.
    void colourBytes() { QCOMPARE(mogu::toRgb(0x004080), (mogu::Rgb{0x80, 0x40, 0x00})); }

    // Near misses of real codes: green in lower case, black with a leading blank, black without
    // its last character. The match is exact, with no trimming or case folding.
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

    // Each entry is found by its exact name, and is the one entry of its
    // field on its page; mogu, a constant, has no field.
    void keyLookups() {
        // Entries without a page are not counted, so even the pair of two empty texts gives 0.
        const auto onField = [](std::string_view page, std::string_view field) {
            return int(std::count_if(mogu::kKeys.begin(), mogu::kKeys.end(), [&](const mogu::KeySpec& entry) {
                return !entry.page.empty() && entry.page == page && entry.field == field;
            }));
        };
        for (const mogu::KeySpec& entry : mogu::kKeys) {
            // Compares addresses, not contents: if two entries had the same key, one of them would
            // get the other's address and fail.
            QCOMPARE(mogu::findKey(entry.key), &entry);
            QCOMPARE(onField(entry.page, entry.field), entry.page.empty() ? 0 : 1);
        }
        QVERIFY(!mogu::findKey("MOGU"));
        QCOMPARE(onField("", ""), 0);
        QCOMPARE(onField("Form12", "x4"), 0);
    }

    void versionText() { QCOMPARE(mogu::kVersionText, "Ver0.95"); }

    void makerOutputPath_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("output");
        QTest::newRow("plain") << "/opt/kit/pokorin" << "/opt/kit/pokorin.mogu";
        // Only the file name is put in lower case; the folder keeps its capital K.
        QTest::newRow("extension and capitals") << "/opt/Kit/POKORIN.exe" << "/opt/Kit/pokorin.mogu";
        QTest::newRow("root folder") << "/pokorin" << "/pokorin.mogu";
        QTest::newRow("folder ending in /") << "/opt/kit//pokorin" << "/opt/kit/pokorin.mogu";
        // Only .bin is replaced; the earlier dot stays part of the name.
        QTest::newRow("last extension only") << "/a.b/poko.rin.bin" << "/a.b/poko.rin.mogu";
    }

    void makerOutputPath() {
        QFETCH(QString, program);
        QTEST(QString::fromStdString(mogu::makerOutputPath(program.toStdString())), "output");
    }
};

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestTables)
#include "tst_tables.moc"
