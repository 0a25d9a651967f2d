// The wizard reaches a page's fields and buttons by their places in its row of
// the page table, whose rules the compiler checks; the design and the other
// tests know them by name. What only the built windows show: every page
// carries its design name, in wizard order, and each control of its row
// answers to the row's name, alone on its page.
#include "maker/pages.h"

#include <QTest>

class TestPageTable : public QObject {
    Q_OBJECT

private slots:
    void builtPagesCarryTheirNames() {
        QStringList names;
        for (const maker::PageSpec& spec : maker::kPages) {
            const maker::Page page(spec);
            names << page.objectName();
            for (std::size_t i = 0; i < spec.fields.size(); ++i)
                QCOMPARE(page.findChildren<QLineEdit*>(spec.fields[i].name, Qt::FindDirectChildrenOnly),
                         QList<QLineEdit*>{page.field(i)});
            for (std::size_t i = 0; i < spec.buttons.size(); ++i)
                QCOMPARE(page.findChildren<QPushButton*>(spec.buttons[i].name, Qt::FindDirectChildrenOnly),
                         QList<QPushButton*>{page.button(i)});
        }
        QCOMPARE(names, (QStringList{"Form1", "Form2", "Form3", "Form4", "Form5", "Form6", "Form7", "Form10", "Form11",
                                     "Form12", "Form13", "Form8"}));
    }
};

QTEST_MAIN(TestPageTable)
#include "tst_page_table.moc"
