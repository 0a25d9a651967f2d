#pragma once
// The launcher's board reached through its controls' object names (pBox,
// mogu0 … mogu4, t, p, Command3 …), as the windows name them.
#include "launcher/form1.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <array>

namespace support {

// A control of the board by its object name; a control missing stops the
// test, saying which.
template <class Control = QWidget> Control* boardControl(const launcher::Form1& board, const QString& name) {
    auto* control = board.findChild<Control*>(name);
    if (!control)
        qFatal("the board has no %s named %s", Control::staticMetaObject.className(), qPrintable(name));
    return control;
}
inline QWidget* field(const launcher::Form1& board) { return boardControl(board, QStringLiteral("pBox")); }
inline ui::ImageBox* hole(const launcher::Form1& board, std::size_t index) {
    return boardControl<ui::ImageBox>(board, QStringLiteral("mogu%1").arg(index));
}
inline std::array<ui::ImageBox*, 5> holes(const launcher::Form1& board) {
    return {hole(board, 0), hole(board, 1), hole(board, 2), hole(board, 3), hole(board, 4)};
}
inline QLabel* timeDisplay(const launcher::Form1& board) { return boardControl<QLabel>(board, QStringLiteral("t")); }
inline QLabel* scoreDisplay(const launcher::Form1& board) { return boardControl<QLabel>(board, QStringLiteral("p")); }
// Command3 (開く), Command4 (START), cmdber (ﾊﾞｰｼﾞｮﾝ情報), cmdend (終了).
inline QPushButton* button(const launcher::Form1& board, const char* name) {
    return boardControl<QPushButton>(board, QString::fromLatin1(name));
}
// Timer1 (the mole), Timer2 (the countdown).
inline QTimer* timer(const launcher::Form1& board, const char* name) {
    return boardControl<QTimer>(board, QString::fromLatin1(name));
}
inline QMenu* boardMenu(const launcher::Form1& board) {
    return boardControl<QMenu>(board, QStringLiteral("boardMenu"));
}
inline QAction* exportAction(const launcher::Form1& board) {
    return boardControl<QAction>(board, QStringLiteral("exportAction"));
}

} // namespace support
