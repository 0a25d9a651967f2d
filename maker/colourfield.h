#pragma once
// The wizard's colour fields (c1 and c2 on Form4 and Form5) show the colour
// the launcher will draw for the code they hold, and mark at once a code the
// launcher will not show.
#include "rules/board.h"
#include "settings/keys.h"

#include <QObject>
#include <QPointer>
#include <optional>

class QLabel;
class QLineEdit;

namespace maker {

// The part of the board a colour entry colours; nothing for any other entry.
std::optional<mogu::BoardPart> colouredPart(const mogu::KeySpec& key);

// Dresses the colour field `field` of `part`: a swatch inside it at its
// trailing end (the child "swatch") shows the colour the launcher draws for
// its text (mogu::boardColour). A text that is none of the 14 codes turns red
// and becomes the field's tool tip, which also shows at once in a balloon
// below the field while the field has the focus.
class ColourField : public QObject {
    Q_OBJECT
public:
    ColourField(QLineEdit* field, mogu::BoardPart part);

signals:
    // The field took the focus.
    void focused();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showCode();
    void showBalloon();

    QLineEdit* field_;
    mogu::BoardPart part_;
    QWidget* swatch_;
    QPointer<QLabel> balloon_; // made when first shown
};

} // namespace maker
