#pragma once
// Every window of both programs, built unshown with its design values, and
// where the captions on them are drawn.
#include "launcher/form1.h"
#include "launcher/form2.h"
#include "maker/form14.h"
#include "maker/form9.h"
#include "maker/pages.h"
#include "maker/samplec.h"
#include "support/fakes.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionButton>
#include <memory>
#include <vector>

namespace windows {

struct Built {
    QString name; // "pyokora Form1", "pokorin Form12", …
    std::unique_ptr<QWidget> window;
};

// The launcher's board and about window, the twelve wizard pages, the maker's
// about window, its preview and its colour samples.
inline std::vector<Built> buildAll(fakes::Services& fake) {
    std::vector<Built> all;
    all.push_back({QStringLiteral("pyokora Form1"), std::make_unique<launcher::Form1>(fake.services())});
    all.push_back({QStringLiteral("pyokora Form2"), std::make_unique<launcher::Form2>(QStringLiteral("?"),
                                                                                      QStringLiteral("なし"))});
    for (const maker::PageSpec& spec : maker::pageSpecs())
        all.push_back({QStringLiteral("pokorin %1").arg(QString::fromUtf8(spec.name)),
                       std::make_unique<maker::Page>(spec)});
    all.push_back({QStringLiteral("pokorin Form9"), std::make_unique<maker::Form9>()});
    std::array<QString, 10> coordinates{"16", "16", "72", "16", "128", "16", "40", "64", "96", "64"};
    all.push_back({QStringLiteral("pokorin Form14"), std::make_unique<maker::Form14>(coordinates)});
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

inline std::optional<Caption> captionOf(QWidget* control) {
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

} // namespace windows
