#pragma once
// The launcher tests' fixture: a fresh board on fresh recording doubles for
// each test function. A test class derives from it beside QObject and calls
// makeBoard() in init() and dropBoard() in cleanup().
#include "launcher/form1.h"
#include "support/fakes.h"

#include <memory>

namespace support {

class BoardFixture {
protected:
    void makeBoard() {
        fake_ = std::make_unique<fakes::Services>();
        board_ = std::make_unique<launcher::Form1>(fake_->services());
    }
    void dropBoard() {
        board_.reset();
        fake_.reset();
    }

    std::unique_ptr<fakes::Services> fake_;
    std::unique_ptr<launcher::Form1> board_;
};

} // namespace support
