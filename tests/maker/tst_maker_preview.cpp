// The preview is the game's own board: for one game, its field with the five
// holes and the mole in one of them is the same pixels in the maker's preview
// and on the launcher's board once the maker has written the game and the
// launcher has opened it.
#include "launcher/form1.h"
#include "support/board.h"
#include "maker/wizard.h"
#include "settings/colours.h"
#include "support/fakes.h"
#include "support/files.h"
#include "support/game.h"
#include "support/pictures.h"
#include "support/wizard.h"
#include "ui/platform.h"

#include <QApplication>
#include <QDir>
#include <QTest>

namespace {

using Entries = QList<std::pair<QByteArray, QString>>;
// Picture files put into the game's folder: a name as bytes, and the square
// drawing's side.
using Pictures = QList<std::pair<QByteArray, int>>;

// A drawing of `side` pixels, its parts in proportion, on a transparent ground.
QByteArray drawnPng(int side) { return pictures::encoded(pictures::sample(side, side), "PNG"); }

} // namespace

Q_DECLARE_METATYPE(Entries)
Q_DECLARE_METATYPE(Pictures)

class TestMakerPreview : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ui::prepareApplication(*qApp); }
    void cleanup() {
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
        QVERIFY(workingFolder_.restore());
        QVERIFY(dir_.clear());
    }

    void sameAsTheBoard_data() {
        QTest::addColumn<Entries>("entries");
        QTest::addColumn<Pictures>("pictures");
        QTest::addColumn<int>("mole"); // the hole the mole stands in
        QTest::newRow("the kit's pictures") << Entries{} << Pictures{} << 0;
        for (const int side : {16, 32, 64, 96}) {
            QTest::addRow("drawings of %d pixels", side)
                << Entries{{"mname", "mole.png"}, {"aname", "hole.png"}}
                << Pictures{{"mole.png", side}, {"hole.png", side}} << 3;
        }
        for (const mogu::ColourCode& colour : mogu::kColourCodes) {
            QTest::addRow("field %s", colour.name.data())
                << Entries{{"mcolor", QString::fromLatin1(colour.code.data())}} << Pictures{} << 1;
        }
        QTest::newRow("field code of none of the 14") << Entries{{"mcolor", "FFFF80"}} << Pictures{} << 1;
        QTest::newRow("field code in lower case") << Entries{{"mcolor", "&h00ff0000&"}} << Pictures{} << 1;
        QTest::newRow("pictures named in code page 932")
            << Entries{{"mname", "もぐら.PNG"}, {"aname", "穴\\ana.png"}}
            << Pictures{{support::cp932("もぐら.png"), 48}, {support::cp932("穴/ana.png"), 24}} << 2;
        QTest::newRow("places at the field's edges")
            << Entries{{"mname", "mole.png"}, {"x1", "0"}, {"y1", "0"}, {"x2", "151"}, {"y2", "79"}, {"x3", "-10"}, {"y3", "100"},
                       {"x4", "180"}, {"y4", "-20"}, {"x5", "abc"}, {"y5", "40.5"}}
            << Pictures{{"mole.png", 32}} << 2;
    }
    void sameAsTheBoard() {
        QFETCH(Entries, entries);
        QFETCH(Pictures, pictures);
        QFETCH(int, mole);
        const QByteArray folder = dir_.bytes();
        for (const auto& [name, side] : pictures) {
            if (name.contains('/'))
                QVERIFY(support::raw::makeFolder(folder + '/' + name.left(name.lastIndexOf('/'))));
            QVERIFY(support::raw::write(folder + '/' + name, drawnPng(side)));
        }

        fakes::Services fake;
        const QString game = dir_.filePath(QStringLiteral("game.mogu"));
        QImage preview;
        {
            maker::Wizard wizard(fake.services(), dir_.filePath(QStringLiteral("pokorin")));
            wizard.openFile(game, nullptr);
            for (const auto& [key, value] : entries) {
                const std::optional<maker::FieldPlace> at = maker::placeOf(*mogu::findKey(key.toStdString()));
                QVERIFY(at);
                wizard.page(at->page)->field(at->field)->setText(value);
            }
            wizard.showPreview();
            wizard.preview()->showMoleIn(mole);
            preview = wizard.preview()->pBox->grab().toImage();
            support::createFile(wizard);
            QCOMPARE(fake.messages.shown.size(), std::size_t(1));
        }

        launcher::Form1 board(fake.services());
        QVERIFY(board.openGameFile(game));
        fake.random.values = {(mole + 0.5) / 5};
        board.moleTick();
        QVERIFY(support::hole(board, std::size_t(mole))->picture() == board.m());
        // The author's drawing, not the kit's mole, where the game names one.
        if (!pictures.isEmpty())
            QCOMPARE(board.m().image().width(), pictures[0].second);
        const QImage played = support::field(board)->grab().toImage();
        if (played != preview) {
            QDir().mkpath(QStringLiteral(MOGU_ARTEFACT_DIR));
            preview.save(QStringLiteral(MOGU_ARTEFACT_DIR "/preview-%1.png").arg(QTest::currentDataTag()));
            played.save(QStringLiteral(MOGU_ARTEFACT_DIR "/board-%1.png").arg(QTest::currentDataTag()));
        }
        QCOMPARE(played, preview);
    }

private:
    support::ScratchFolder dir_;
    support::WorkingFolder workingFolder_;
};

QTEST_MAIN(TestMakerPreview)
#include "tst_maker_preview.moc"
