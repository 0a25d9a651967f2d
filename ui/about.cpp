/*
 * Builds the dialog entirely in its constructor from an AboutLayout and afterwards handles only
 * the keyboard. The layout is read during construction, and the one value held back from it for
 * later is okIsCancel_, which keyPressEvent consults. OK and an Esc that is let through both end
 * in QDialog's own closing.
 */
#include "ui/about.h"

#include "assets/builtin.h"
#include "settings/colours.h"
#include "settings/keys.h"
#include "ui/gamefile.h"
#include "ui/widgets.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace ui {

namespace {
constexpr int kClientWidth = 277;
constexpr int kLineTop = 59;
const QString kMail = QStringLiteral("Mail:info@example.invalid");
} // namespace

AboutWindow::AboutWindow(const AboutLayout& layout, QWidget* parent)
    : QDialog(parent), okIsCancel_(layout.okIsCancel) {
    setObjectName(layout.objectName);
    setupWindow(this, {QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"), 156, 129, kClientWidth, layout.clientHeight, Border::FixedDialog,
                       false, false});
    setWindowIcon(layout.icon);
    refuseMinimize(this);

    picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    // A WinPanel frame is 2 pixels wide on each side, so 36 by 36 leaves 32 by 32 for the picture.
    picIcon->setGeometry(16, 16, 36, 36);
    picIcon->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    picIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picIcon->setPixmap(QPixmap::fromImage(mogu::assets::image(mogu::assets::Builtin::Emblem)));

    lblTitle = makeLabel(this, QStringLiteral("lblTitle"), layout.title, layout.titlePlace.x(), layout.titlePlace.y());
    lblTitle->setFont(designFont(layout.titlePoints, true));
    setTextColour(lblTitle, colourFromValue(mogu::kBlack));
    // Must follow setFont: the size is worked out from the font in force, and a label sized
    // earlier could cut the title off.
    lblTitle->adjustSize();
    lblVersion = makeLabel(this, QStringLiteral("lblVersion"), fromUtf8(mogu::kVersionText),
                           layout.versionPlace.x(), layout.versionPlace.y());

    makeEtchedLine(this, QStringLiteral("Line1"), layout.lineLeft, kLineTop, layout.lineWidth);

    Label1 = makeLabel(this, QStringLiteral("Label1"), layout.webPage, layout.webPagePlace.x(),
                       layout.webPagePlace.y());
    Label2 = makeLabel(this, QStringLiteral("Label2"), kMail, layout.mailPlace.x(), layout.mailPlace.y());

    // The first control in the tab order, so it has the focus when the window opens.
    const QRect& ok = layout.okGeometry;
    cmdOK = makeButton(this, QStringLiteral("cmdOK"), QStringLiteral("OK"), ok.x(), ok.y(), ok.width(), ok.height());
    cmdOK->setDefault(true);
    cmdOK->setFocus();
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

void AboutWindow::keyPressEvent(QKeyEvent* event) {
    // A QDialog closes on Esc by itself; without a cancel button it stays open.
    if (!okIsCancel_ && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Returning before the base class keeps the window open, since QDialog answers a plain Esc
        // with reject(). Other keys still reach it, so Enter presses the default button.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace ui
