// Every window of both programs as a user sees it: captions that fit their
// places in the narrow 12-pixel font they are laid out in, text boxes that
// show the start of what they hold, the window buttons each is drawn with at a
// fixed size, an open dialog whose columns read, centred on its owner, in
// Japanese whatever the desktop's locale, and message boxes wide enough for
// their captions.
#include "launcher/form1.h"
#include "launcher/form2.h"
#include "maker/form14.h"
#include "maker/form9.h"
#include "maker/pages.h"
#include "maker/samplec.h"
#include "support/fakes.h"
#include "support/files.h"
#include "support/modal.h"
#include "support/opendialog.h"
#include "ui/platform.h"
#include "ui/qtservices.h"

#include <QAbstractButton>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <QTreeView>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace {

struct Built {
    QString name; // "pyokora Form1", "pokorin Form12", …
    std::unique_ptr<QWidget> window;
};

// The launcher's board and about window, the twelve wizard pages, the maker's
// about window, its preview and its colour samples.
std::vector<Built> buildAll(fakes::Services& fake) {
    std::vector<Built> all;
    all.push_back({QStringLiteral("pyokora Form1"), std::make_unique<launcher::Form1>(fake.services())});
    all.push_back({QStringLiteral("pyokora Form2"), std::make_unique<launcher::Form2>(QStringLiteral("?"),
                                                                                      QStringLiteral("なし"))});
    for (const maker::PageSpec& spec : maker::kPages) {
        auto page = std::make_unique<maker::Page>(spec);
        all.push_back({QStringLiteral("pokorin %1").arg(page->objectName()), std::move(page)});
    }
    all.push_back({QStringLiteral("pokorin Form9"), std::make_unique<maker::Form9>()});
    all.push_back({QStringLiteral("pokorin Form14"), std::make_unique<maker::Form14>()});
    all.push_back({QStringLiteral("pokorin sampleC"), std::make_unique<maker::SampleC>()});
    return all;
}

// The rectangle, in the control's own pixels, that its caption's text takes
// when drawn: laid out by the control's font, wrap and alignment inside the
// area the control draws text into.
struct Caption {
    QRect area; // where the control may draw its text
    QRect text; // where the text lands
};

std::optional<Caption> captionOf(QWidget* control) {
    if (auto* label = qobject_cast<QLabel*>(control)) {
        if (label->text().isEmpty())
            return std::nullopt;
        const QRect area = label->contentsRect().marginsRemoved(QMargins(label->margin(), label->margin(),
                                                                          label->margin(), label->margin()));
        const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        return Caption{area, label->fontMetrics().boundingRect(area, flags, label->text())};
    }
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect area = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        return Caption{area, button->fontMetrics().boundingRect(area, Qt::AlignCenter | Qt::TextShowMnemonic,
                                                                button->text())};
    }
    return std::nullopt;
}

QString describe(QWidget* control) {
    const auto* label = qobject_cast<QLabel*>(control);
    return QStringLiteral("%1 \"%2\"").arg(control->objectName(), label ? label->text()
                                                                        : qobject_cast<QAbstractButton*>(control)->text());
}

// A label without frame or back colour: only the text it draws takes room.
QLabel* bareLabel(QWidget* widget) {
    auto* label = qobject_cast<QLabel*>(widget);
    return label && !label->autoFillBackground() && label->frameShape() == QFrame::NoFrame ? label : nullptr;
}

// What a caption must keep clear of: another control's box, or for a bare
// label, the text it draws.
QRect obstacle(QWidget* other) {
    if (QLabel* label = bareLabel(other)) {
        const std::optional<Caption> caption = captionOf(label);
        return caption ? caption->text.translated(label->pos()) : QRect();
    }
    const bool control = qobject_cast<QLabel*>(other) || qobject_cast<QAbstractButton*>(other) ||
                         qobject_cast<QLineEdit*>(other) || qobject_cast<ui::ImageBox*>(other);
    return control ? other->geometry() : QRect();
}

// Whether a bare label draws any of its text in `area` (its parent's
// pixels), as rendered: its text's box also holds the room beside a short
// last line, where a control may sit.
bool inks(QLabel* label, const QRect& area) {
    const QImage drawn = label->grab().toImage();
    const QColor back = label->palette().color(label->backgroundRole());
    const QRect inside = area.translated(-label->pos()) & label->rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (drawn.pixelColor(x, y) != back)
                return true;
        }
    }
    return false;
}

// Whether a caption at `caption` (its parent's pixels) meets `other`.
bool meets(QWidget* control, const QRect& caption, QWidget* other) {
    const QRect common = caption & obstacle(other);
    if (common.isEmpty())
        return false;
    for (QWidget* either : {control, other}) {
        if (QLabel* label = bareLabel(either); label && !inks(label, common))
            return false;
    }
    return true;
}

} // namespace

class TestWindows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true); // the open dialog keeps its column widths there
        ui::prepareApplication(*qApp);
        windows_ = buildAll(fake_);
        // The about window's lower strip holds captions too.
        find("pyokora Form2")->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    }
    void cleanupTestCase() { windows_.clear(); }

    // The layouts' font maps to the family whose widths match it, at 12 pixels.
    void designFontIsTheNarrowOne() {
        const QFont font = ui::designFont(9);
        QCOMPARE(font.pixelSize(), 12);
        QCOMPARE(QFontInfo(font).family(), QStringLiteral("Monapo"));
    }

    void captionsFit_data() {
        windowRows([](QWidget* window) {
            const QList<QWidget*> controls = window->findChildren<QWidget*>();
            return std::any_of(controls.begin(), controls.end(), [window](QWidget* control) {
                return captionOf(control) && control->isVisibleTo(window);
            });
        });
    }
    // No caption runs past its own box, under another control or past the
    // window's edge, in the narrow 12-pixel font the layouts are made in.
    void captionsFit() {
        QFETCH(QString, window);
        QWidget* shown = find(window);
        for (QWidget* control : shown->findChildren<QWidget*>()) {
            const std::optional<Caption> caption = captionOf(control);
            if (!caption || !control->isVisibleTo(shown))
                continue;
            const QString what = describe(control);
            QVERIFY2(caption->area.contains(caption->text),
                     qPrintable(QStringLiteral("%1 needs %2x%3 in %4x%5")
                                    .arg(what)
                                    .arg(caption->text.width())
                                    .arg(caption->text.height())
                                    .arg(caption->area.width())
                                    .arg(caption->area.height())));
            const QRect inWindow = caption->text.translated(control->mapTo(shown, QPoint(0, 0)));
            QVERIFY2(shown->rect().contains(inWindow), qPrintable(what + QStringLiteral(" runs past the window's edge")));
            const QRect inParent = caption->text.translated(control->pos());
            for (QWidget* other : control->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (other != control && other->isVisibleTo(shown))
                    QVERIFY2(!meets(control, inParent, other),
                             qPrintable(QStringLiteral("%1 runs into %2").arg(what, other->objectName())));
            }
        }
    }

    void textBoxesShowTheirStart_data() {
        windowRows([](QWidget* window) { return !window->findChildren<QLineEdit*>().isEmpty(); });
    }
    // A text box that holds more than it shows displays its first characters
    // until the user moves the cursor.
    void textBoxesShowTheirStart() {
        QFETCH(QString, window);
        QWidget* shown = find(window);
        const QList<QLineEdit*> boxes = shown->findChildren<QLineEdit*>();
        const auto hide = qScopeGuard([shown] { shown->hide(); });
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        for (QLineEdit* box : boxes) {
            QCOMPARE(box->cursorPosition(), 0);
            QCOMPARE(firstVisible(box), 0);
        }
    }

    // Tab into a colour field selects the whole code and still shows its
    // start; End then shows its tail, as the user asked for.
    void tabKeepsTheStartInView() {
        QWidget* form4 = find("pokorin Form4");
        const auto hide = qScopeGuard([form4] { form4->hide(); });
        form4->show();
        QVERIFY(QTest::qWaitForWindowActive(form4));
        auto* c2 = form4->findChild<QLineEdit*>(QStringLiteral("c2"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), c2);
        QCOMPARE(c2->selectedText(), QStringLiteral("&H0000FF00&"));
        QCOMPARE(firstVisible(c2), 0);
        QTest::keyClick(c2, Qt::Key_End);
        QVERIFY(firstVisible(c2) > 0);
    }

    // Every code of the colour samples shows whole in its box.
    void colourCodesShowWhole() {
        const QList<QLineEdit*> boxes = find("pokorin sampleC")->findChildren<QLineEdit*>();
        QCOMPARE(boxes.size(), 14);
        for (QLineEdit* box : boxes) {
            const int needed = box->fontMetrics().horizontalAdvance(box->text());
            QVERIFY2(needed <= textRoom(box), qPrintable(QStringLiteral("%1 needs %2 pixels of %3")
                                                              .arg(box->text())
                                                              .arg(needed)
                                                              .arg(textRoom(box))));
        }
    }

    void windowButtons_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("minimizeBox");
        QTest::addColumn<bool>("inTaskbar");
        QTest::newRow("pyokora Form1") << "pyokora Form1" << true << true;
        QTest::newRow("pyokora Form2") << "pyokora Form2" << false << false;
        for (const char* page : {"Form1", "Form2", "Form3", "Form4", "Form5", "Form6", "Form7", "Form10", "Form11",
                                 "Form8"})
            QTest::newRow(page) << QStringLiteral("pokorin %1").arg(page) << true << true;
        for (const char* window : {"Form12", "Form13", "Form14", "sampleC"})
            QTest::newRow(window) << QStringLiteral("pokorin %1").arg(window) << false << true;
        QTest::newRow("pokorin Form9") << "pokorin Form9" << false << false;
    }
    // Each window asks for exactly the buttons it is drawn with and keeps its size.
    void windowButtons() {
        QFETCH(QString, window);
        QFETCH(bool, minimizeBox);
        QFETCH(bool, inTaskbar);
        QWidget* shown = find(window);
        const Qt::WindowFlags flags = shown->windowFlags();
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(flags.testFlag(Qt::WindowMinimizeButtonHint), minimizeBox);
        QCOMPARE(shown->windowType() == Qt::Tool, !inTaskbar);
        QCOMPARE(shown->minimumSize(), shown->maximumSize());
    }

    // A modal window that a window manager minimizes anyway comes straight
    // back, with its owner.
    void modalWindowComesBack() {
        fakes::Services fake;
        launcher::Form1 board(fake.services());
        launcher::Form2 about(QStringLiteral("?"), QStringLiteral("なし"), &board);
        board.show();
        about.setWindowModality(Qt::ApplicationModal);
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        board.setWindowState(Qt::WindowMinimized);
        about.setWindowState(Qt::WindowMinimized);
        QCoreApplication::processEvents();
        QVERIFY(!about.isMinimized() && !board.isMinimized());
    }

    // The open dialog shows the name, size, type and date columns whole, side
    // by side, and opens centred on its owner.
    void openDialogReadsAndCentres() {
        support::ShownOpenDialog shown;
        QFileDialog& dialog = shown.dialog;
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY((dialog.frameGeometry().center() - shown.board.frameGeometry().center()).manhattanLength() <= 1);

        auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        QVERIFY(view && view->isVisible());
        QHeaderView* header = view->header();
        const QFontMetrics metrics(header->font());
        const QString date = QLocale().toString(QDateTime(QDate(2024, 12, 31), QTime(23, 59)), QLocale::ShortFormat);
        for (int column = 0; column < 4; ++column) {
            QVERIFY(!header->isSectionHidden(column));
            const QString title = view->model()->headerData(column, Qt::Horizontal).toString();
            QVERIFY2(header->sectionSize(column) >= metrics.horizontalAdvance(title) + 8, qPrintable(title));
            QVERIFY2(header->sectionViewportPosition(column) + header->sectionSize(column) <= view->viewport()->width(),
                     qPrintable(title + QStringLiteral(" lies beyond the view")));
        }
        QVERIFY(header->sectionSize(3) >= view->fontMetrics().horizontalAdvance(date));
    }

    // Under a desktop in English (this test's environment) the open dialog
    // still writes sizes, types and dates in Japanese, like its captions.
    void openDialogReadsJapanese() {
        QVERIFY(QLocale::system().language() != QLocale::Japanese);
        QCOMPARE(QLocale().name(), QStringLiteral("ja_JP"));
        QTemporaryDir dir;
        const QString game = dir.filePath(QStringLiteral("game.mogu"));
        QVERIFY(support::writeBytes(game, QByteArrayLiteral("[data]\r\nmogu=1")));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        QFileDialog dialog;
        ui::setUpOpenDialog(dialog, {}, {.lastFileName = game}, {});
        QAbstractProxyModel* shown = dialog.proxyModel();
        QVERIFY(shown);
        auto* model = qobject_cast<QFileSystemModel*>(shown->sourceModel());
        QVERIFY(model);
        const auto text = [&](const QString& path, int column) {
            return shown->mapFromSource(model->index(path, column)).data().toString();
        };
        QCOMPARE(text(game, 1), QStringLiteral("14 バイト"));
        QCOMPARE(text(dir.filePath(QStringLiteral("folder")), 2), QStringLiteral("フォルダ"));
        const QDateTime modified = QFileInfo(game).lastModified();
        QCOMPARE(text(game, 3), QLocale(QLocale::Japanese, QLocale::Japan).toString(modified, QLocale::ShortFormat));
    }

    void messageBoxShowsItsCaption_data() {
        QTest::addColumn<QString>("caption");
        QTest::newRow("a long game title") << QStringLiteral("もぐらたたき・とても長い題名のゲーム大会スペシャル");
        QTest::newRow("wider than the screen") << QString(120, u'も');
    }
    // A message box is as wide as its caption needs on the title bar, within
    // the screen.
    void messageBoxShowsItsCaption() {
        QFETCH(QString, caption);
        QWidget owner;
        owner.show();
        int width = 0, outerWidth = 0;
        modal::lookThenClose<QMessageBox>(&owner, [&](QMessageBox& box) {
            width = box.width();
            outerWidth = box.frameGeometry().width();
        });
        ui::QtMessageService().show(&owner, QStringLiteral("得点は5点でした。"), caption,
                                    ui::MessageIcon::Information);
        const int available = owner.screen()->availableGeometry().width();
        const int room = available - 2 * ui::kAssumedBorderWidth;
        QVERIFY2(width >= std::min(ui::captionBarWidth(caption), room), qPrintable(QString::number(width)));
        QVERIFY2(outerWidth <= available, qPrintable(QString::number(outerWidth)));
    }

private:
    // A row for each window that holds what the test looks at.
    void windowRows(const std::function<bool(QWidget*)>& holds) {
        QTest::addColumn<QString>("window");
        for (const Built& built : windows_) {
            if (holds(built.window.get()))
                QTest::newRow(qPrintable(built.name)) << built.name;
        }
    }
    QWidget* find(const QString& name) const {
        for (const Built& built : windows_) {
            if (built.name == name)
                return built.window.get();
        }
        qFatal("no window %s", qPrintable(name));
    }
    // The width a line edit draws its text in: inside its frame and text
    // margins, less the two pixels Qt keeps clear either side.
    static int textRoom(QLineEdit* box) {
        QStyleOptionFrame frame;
        frame.initFrom(box);
        frame.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, box) : 0;
        const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &frame, box);
        return contents.marginsRemoved(box->textMargins()).width() - 2 * 2;
    }
    // The text position at the box's left edge: 0 while the text's start is in
    // view. A line edit scrolls to its cursor when it paints.
    static int firstVisible(QLineEdit* box) {
        box->repaint();
        return box->cursorPositionAt(QPoint(box->contentsRect().left() + box->textMargins().left() + 3,
                                            box->height() / 2));
    }

    fakes::Services fake_;
    std::vector<Built> windows_;
};

QTEST_MAIN(TestWindows)
#include "tst_windows.moc"
