// Every name one table row gives for another: button targets, focus orders,
// the pages' fields and the key table's page and field pairs. The wizard looks
// them up by these names, so a slip here is a button that does nothing or a
// field that is never written; this walks them without building a window.
#include "maker/pages.h"
#include "settings/keys.h"

#include <QSet>
#include <QTest>
#include <algorithm>
#include <map>
#include <string_view>

namespace {
using maker::Action;
using maker::PageSpec;

std::map<std::string_view, const PageSpec*> pagesByName() {
    std::map<std::string_view, const PageSpec*> pages;
    for (const PageSpec& page : maker::pageSpecs())
        pages.emplace(page.name, &page);
    return pages;
}
} // namespace

class TestPageTable : public QObject {
    Q_OBJECT

private slots:
    // The wizard starts on Form1 and creates the file from Form8.
    void pagesInWizardOrder() {
        QStringList names;
        for (const PageSpec& page : maker::pageSpecs())
            names << QString::fromUtf8(page.name);
        QCOMPARE(names, (QStringList{"Form1", "Form2", "Form3", "Form4", "Form5", "Form6", "Form7", "Form10", "Form11",
                                     "Form12", "Form13", "Form8"}));
    }

    // Control names are unique on a page, one button is the default, a page
    // change names an existing other page, and the open button sits on a page
    // that has the preview boxes it fills.
    void controlsAndTargets() {
        const auto pages = pagesByName();
        for (const PageSpec& page : maker::pageSpecs()) {
            QSet<QByteArray> names;
            for (const maker::FieldSpec& field : page.fields)
                names << field.name;
            int defaults = 0;
            for (const maker::ButtonSpec& button : page.buttons) {
                const QByteArray at = QByteArray(page.name) + '.' + button.name;
                names << button.name;
                defaults += button.isDefault;
                QVERIFY2((button.action == Action::GoTo) == (button.target != nullptr), at.constData());
                if (button.target) {
                    QVERIFY2(pages.count(button.target) == 1, at.constData());
                    QVERIFY2(std::string_view(button.target) != page.name, at.constData());
                }
                if (button.action == Action::OpenPicture)
                    QVERIFY2(page.picture == maker::PagePicture::Preview, at.constData());
            }
            QVERIFY2(names.size() == qsizetype(page.fields.size() + page.buttons.size()), page.name);
            QVERIFY2(defaults == 1, page.name);
        }
    }

    // The focus order takes every field and button of its page, each once, and nothing else.
    void focusOrderNamesEveryControlOnce() {
        for (const PageSpec& page : maker::pageSpecs()) {
            QStringList controls, order;
            for (const maker::FieldSpec& field : page.fields)
                controls << field.name;
            for (const maker::ButtonSpec& button : page.buttons)
                controls << button.name;
            for (const char* name : page.focusOrder)
                order << name;
            controls.sort();
            order.sort();
            QVERIFY2(order == controls, page.name);
        }
    }

    // Every page is reached from Form1 by its page changes.
    void everyPageReachable() {
        const auto pages = pagesByName();
        QSet<QByteArray> reached{"Form1"};
        QList<QByteArray> next{"Form1"};
        while (!next.isEmpty()) {
            const auto page = pages.find(next.takeFirst().constData());
            if (page == pages.end())
                continue;
            for (const maker::ButtonSpec& button : page->second->buttons) {
                if (button.target && !reached.contains(button.target)) {
                    reached << button.target;
                    next << button.target;
                }
            }
        }
        QCOMPARE(reached.size(), qsizetype(pages.size()));
    }

    // Each field of a page is one settings entry, and each entry but the
    // constant mogu is one field of a page.
    void fieldsAndEntriesMatch() {
        const auto pages = pagesByName();
        int fields = 0;
        for (const PageSpec& page : maker::pageSpecs()) {
            for (const maker::FieldSpec& field : page.fields) {
                ++fields;
                const QByteArray at = QByteArray(page.name) + '.' + field.name;
                QVERIFY2(mogu::findField(page.name, field.name), at.constData());
            }
        }
        int entries = 0;
        for (const mogu::KeySpec& entry : mogu::kKeys) {
            const QByteArray key(entry.key.data(), qsizetype(entry.key.size()));
            if (entry.page.empty()) {
                QCOMPARE(key, QByteArray("mogu"));
                continue;
            }
            ++entries;
            const auto page = pages.find(entry.page);
            QVERIFY2(page != pages.end(), key.constData());
            const auto& onPage = page->second->fields;
            QVERIFY2(std::count_if(onPage.begin(), onPage.end(),
                                   [&](const maker::FieldSpec& field) { return entry.field == field.name; }) == 1,
                     key.constData());
        }
        QCOMPARE(entries, fields);
    }
};

QTEST_GUILESS_MAIN(TestPageTable)
#include "tst_page_table.moc"
