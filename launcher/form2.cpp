/*
 * Lays out the about window in two parts: the program's own lines above, and the loaded game's
 * author and home page below the fold. The lower labels exist from the start, and the button only
 * changes the window's height to reveal or hide them.
 */
#include "launcher/form2.h"

#include "assets/builtin.h"
#include "ui/widgets.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace launcher {

Form2::Form2(const QString& sakusyaText, const QString& httpText, QWidget* parent)
    : ui::AboutWindow({.objectName = QStringLiteral("Form2"),
                       .icon = QIcon(QPixmap::fromImage(mogu::assets::image(mogu::assets::Builtin::Mole))),
                       .clientHeight = 141,
                       .title = QStringLiteral("ピョコラ"),
                       .titlePlace = {56, 16},
                       .titlePoints = 14.25,
                       .versionPlace = {200, 40},
                       .lineLeft = 0,
                       .lineWidth = 277,
                       .webPage = QStringLiteral("http://example.invalid/pyokora/"),
                       .webPagePlace = {16, 64},
                       .mailPlace = {16, 80},
                       .okGeometry = {176, 80, 89, 25},
                       .okIsCancel = false},
                      parent) {
    // Placed at -16, -8, the 57 by 49 block is cut by the window's edges, leaving 41 by 41 pixels
    // in the top left corner.
    Shape1 = new QWidget(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(-16, -8, 57, 49);
    // Qt's menus are drawn on the base colour.
    ui::setBackColour(Shape1, QApplication::palette("QMenu").color(QPalette::Base));
    // Under every other control, the emblem included.
    Shape1->lower();

    // At y 144 this lies just below the client height of 141, out of sight while folded.
    ui::makeEtchedLine(this, QStringLiteral("Line1"), 0, 144, width());
    Command1 = ui::makeButton(this, QStringLiteral("Command1"), QStringLiteral("iniファイル作者"), 176, 112, 89, 25);
    sakusya = ui::makeLabel(this, QStringLiteral("sakusya"), sakusyaText, 16, 160);
    http = ui::makeLabel(this, QStringLiteral("http"), httpText, 16, 184);

    connect(Command1, &QPushButton::clicked, this, &Form2::toggleStrip);
}

void Form2::toggleStrip() {
    bExpanded = !bExpanded;
    // Unfolding adds 236 - 166 = 70 pixels.
    ui::setOuterHeight(this, bExpanded ? kUnfoldedOuterHeight : kFoldedOuterHeight);
}

} // namespace launcher
