#include "launcher/form2.h"

#include "assets/builtin.h"
#include "ui/widgets.h"

#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace launcher {

namespace {
constexpr int kClientWidth = 277;
} // namespace

Form2::Form2(const QString& sakusyaText, const QString& httpText, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form2"));
    ui::setupWindow(this, {QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"), 156, 129, kClientWidth, 141, ui::Border::FixedDialog,
                           false, false});
    setWindowIcon(QIcon(QPixmap::fromImage(mogu::assets::image(mogu::assets::Builtin::Mole))));
    ui::refuseMinimize(this);

    // Built first so every other control lies above it.
    Shape1 = new QWidget(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(-16, -8, 57, 49);
    // Qt's menus are drawn on the base colour.
    ui::setBackColour(Shape1, QApplication::palette("QMenu").color(QPalette::Base));

    ui::makeEtchedLine(this, QStringLiteral("Line1"), 0, 59, kClientWidth);
    ui::makeEtchedLine(this, QStringLiteral("Line1"), 0, 144, kClientWidth);

    picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setGeometry(16, 16, 36, 36);
    picIcon->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    picIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picIcon->setPixmap(QPixmap::fromImage(mogu::assets::image(mogu::assets::Builtin::Emblem)));

    lblTitle = ui::makeLabel(this, QStringLiteral("lblTitle"), QStringLiteral("ピョコラ"), 56, 16);
    lblTitle->setFont(ui::designFont(14.25, true));
    ui::setTextColour(lblTitle, Qt::black);
    lblTitle->adjustSize();
    lblVersion = ui::makeLabel(this, QStringLiteral("lblVersion"), QStringLiteral("Ver0.95"), 200, 40);
    Label1 = ui::makeLabel(this, QStringLiteral("Label1"), QStringLiteral("http://example.invalid/pyokora/"), 16, 64);
    Label2 = ui::makeLabel(this, QStringLiteral("Label2"), QStringLiteral("Mail:info@example.invalid"), 16, 80);

    // OK first in the tab order, so it also has the focus when the window opens.
    cmdOK = ui::makeButton(this, QStringLiteral("cmdOK"), QStringLiteral("OK"), 176, 80, 89, 25);
    cmdOK->setDefault(true);
    Command1 = ui::makeButton(this, QStringLiteral("Command1"), QStringLiteral("iniファイル作者"), 176, 112, 89, 25);

    sakusya = ui::makeLabel(this, QStringLiteral("sakusya"), sakusyaText, 16, 160);
    http = ui::makeLabel(this, QStringLiteral("http"), httpText, 16, 184);

    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Command1, &QPushButton::clicked, this, &Form2::toggleStrip);
}

void Form2::toggleStrip() {
    bExpanded = !bExpanded;
    ui::setOuterHeight(this, bExpanded ? kUnfoldedOuterHeight : kFoldedOuterHeight);
}

void Form2::keyPressEvent(QKeyEvent* event) {
    // OK is no cancel button, so Esc leaves the window open.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace launcher
