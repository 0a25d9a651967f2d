#pragma once
// A window's buttons and text boxes found by the names the design gives them
// ("Command3", "fname"), as a reader of the design looks for them: a control
// built under another name stops the test here, saying which.
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace controls {

template <typename Control>
Control* named(const QWidget* window, const QString& name) {
    auto* control = window->findChild<Control*>(name, Qt::FindDirectChildrenOnly);
    if (!control)
        qFatal("%s has no control named %s", qPrintable(window->objectName()), qPrintable(name));
    return control;
}

inline QPushButton* button(const QWidget* window, const QString& name) { return named<QPushButton>(window, name); }
inline QLineEdit* field(const QWidget* window, const QString& name) { return named<QLineEdit>(window, name); }

} // namespace controls
