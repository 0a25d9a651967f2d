#include "maker/form9.h"

#include "assets/builtin.h"
#include "maker/pages.h"
#include "ui/widgets.h"

#include <QLabel>
#include <QPushButton>

namespace maker {

Form9::Form9(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form9"));
    ui::setupWindow(this, {QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"), 156, 129, 277, 115, ui::Border::FixedDialog, false, false});
    setWindowIcon(makerIcon());
    ui::refuseMinimize(this);

    auto* picIcon = new ui::ImageBox(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setGeometry(16, 16, 36, 36);
    picIcon->setSingleBorder(true);
    picIcon->setPicture(ui::Picture(mogu::assets::image(mogu::assets::Builtin::Emblem)));

    lblTitle = ui::makeLabel(this, QStringLiteral("lblTitle"), QStringLiteral("ポコリン"), 64, 16);
    lblTitle->setFont(ui::designFont(15.75, true));
    ui::setTextColour(lblTitle, Qt::black);
    lblTitle->adjustSize();
    lblVersion = ui::makeLabel(this, QStringLiteral("lblVersion"), QStringLiteral("Ver0.95"), 216, 40);

    ui::makeEtchedLine(this, QStringLiteral("Line1"), 6, 59, 265);

    Label1 = ui::makeLabel(this, QStringLiteral("Label1"), QStringLiteral("http://example.invalid/pokorin/"), 8, 72);
    Label2 = ui::makeLabel(this, QStringLiteral("Label2"), QStringLiteral("Mail:info@example.invalid"), 8, 88);

    cmdOK = ui::makeButton(this, QStringLiteral("cmdOK"), QStringLiteral("OK"), 176, 88, 92, 23);
    cmdOK->setDefault(true);
    cmdOK->setFocus();
    // Esc rejects a QDialog on its own, which closes it like OK does.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace maker
