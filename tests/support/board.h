#pragma once
// The launcher tests' fixture: a fresh board on fresh recording doubles for
// each test function, and the working folder put back after it (loading a
// game moves it). A test class derives from it beside QObject and calls
// makeBoard() in init() and dropBoard() in cleanup().
#include "launcher/form1.h"
#include "support/boardcontrols.h"
#include "support/fakes.h"
#include "support/files.h"

#include <QImage>
#include <QTest>
#include <memory>

namespace support {

// A 34x34 picture of one colour, with an identity of its own.
inline ui::Picture filledPicture(QColor colour) {
    QImage image(34, 34, QImage::Format_ARGB32);
    image.fill(colour);
    return ui::Picture(image);
}

class BoardFixture {
protected:
    void makeBoard() {
        fake_ = std::make_unique<fakes::Services>();
        board_ = std::make_unique<launcher::Form1>(fake_->services());
    }
    void dropBoard() {
        board_.reset();
        fake_.reset();
        QVERIFY(workingFolder_.restore());
    }

    std::unique_ptr<fakes::Services> fake_;
    std::unique_ptr<launcher::Form1> board_;
    WorkingFolder workingFolder_;
};

} // namespace support
