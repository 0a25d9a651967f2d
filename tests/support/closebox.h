#pragma once
// A window's close box as the window system reports it: unlike a call of
// close(), Qt drops it for a window that a modal window blocks. Needs
// Qt6::GuiPrivate.
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace closebox {

inline void press(QWidget& window) {
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(window.windowHandle());
}

} // namespace closebox
