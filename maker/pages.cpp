/*
 * Builds a wizard page from its PageSpec: labels, picture boxes, text fields and buttons, in that
 * order. Fields and buttons also enter one focus list by their tab index, which is linked into the
 * tab order at the end. Afterwards the page reports through signals when a colour field takes the
 * focus or the window closes, and showPicture() renews the preview and its size note.
 */
#include "maker/pages.h"

#include "assets/builtin.h"
#include "maker/colourfield.h"
#include "rules/board.h"
#include "settings/messages.h"
#include "ui/gamefile.h"

#include <QCloseEvent>
#include <QPixmap>

namespace maker {

namespace {

using mogu::assets::Builtin;

constexpr int kButtonHeight = 17;
constexpr int kFieldHeight = 18;
constexpr int kPictureBox = 36;

} // namespace

// QPixmap needs a QGuiApplication, so call this only once the application object exists.
QIcon makerIcon() { return QIcon(QPixmap::fromImage(mogu::assets::image(mogu::assets::Builtin::MakerIcon))); }

Page::Page(const PageSpec& layout, QWidget* parent) : ui::Window(parent), layout_(layout) {
    setObjectName(ui::fromUtf8(pageName(layout.id).data()));
    ui::setupWindow(this, {QStringLiteral("ポコリン"), 223, 216, 196, 101, ui::Border::FixedSingle, layout.minimizeBox});
    setWindowIcon(makerIcon());

    int number = 1;
    for (const LabelSpec& l : layout.labels) {
        QLabel* label = ui::makeLabel(this, QStringLiteral("Label%1").arg(number++), ui::fromUtf8(l.text), l.x,
                                      l.y, l.width, l.height);
        // Zero points keep the label's standard font. Otherwise the label is resized to fit its
        // text in the new font.
        if (l.points > 0) {
            label->setFont(ui::designFont(l.points, l.bold));
            label->adjustSize();
        }
        if (l.width > 0) {
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        }
    }

    if (layout.picture != PagePicture::None) {
        const ui::Picture builtin(
            mogu::assets::image(layout.picture == PagePicture::HolePreview ? Builtin::Hole : Builtin::Mole));
        Image1 = new ui::ImageBox(this);
        Image1->setObjectName(QStringLiteral("Image1"));
        Image1->setGeometry(8, 40, kPictureBox, kPictureBox);
        Image1->setSingleBorder(true);
        Image1->setPicture(builtin);
        // `Image2` and `pictureSize` are made only on pages whose picture is a preview.
        // showPicture() writes to `pictureSize`, so it may be called on those pages only.
        if (layout.picture != PagePicture::Mole) {
            Image2 = new ui::ImageBox(this);
            Image2->setObjectName(QStringLiteral("Image2"));
            Image2->resize(kPictureBox, kPictureBox);
            Image2->setPicture(builtin);
            Image2->hide();
            // Between the instruction and fname, to the page's right edge.
            pictureSize = ui::makeLabel(this, QStringLiteral("pictureSize"), QString(), 48, 38, 148, 16);
        }
    }

    // Fields and buttons share one numbering: with two fields and three buttons the tab indexes
    // must be 0 to 4, each used once. A gap would leave a null pointer for the loop at the end,
    // and a larger index would fall outside the vector.
    std::vector<QWidget*> focusOrder(layout.fields.size() + layout.buttons.size());
    for (std::size_t i = 0; i < layout.fields.size(); ++i) {
        const FieldSpec& f = layout.fields[i];
        QLineEdit* box = ui::makeTextBox(this, ui::fromUtf8(f.name), ui::fromUtf8(entryOf(layout.id, i).makerDefault),
                                         f.x, f.y, f.width, kFieldHeight);
        fields_.push_back(box);
        focusOrder[std::size_t(f.tabIndex)] = box;
        if (const std::optional<mogu::BoardPart> part = colouredPart(entryOf(layout.id, i))) {
            const auto* colour = new ColourField(box, *part);
            // The first colour field stands as the last used one until another takes the focus.
            if (!lastColourField_)
                lastColourField_ = box;
            connect(colour, &ColourField::focused, this, [this, box] {
                // Set before the signal, so that a slot already finds the new field here.
                lastColourField_ = box;
                emit colourFieldFocused(box);
            });
        }
    }

    for (const ButtonSpec& b : layout.buttons) {
        QPushButton* button =
            ui::makeButton(this, ui::fromUtf8(b.name), ui::fromUtf8(b.caption), b.x, b.y, b.width, kButtonHeight);
        if (b.isDefault)
            setDefaultButton(button);
        buttons_.push_back(button);
        focusOrder[std::size_t(b.tabIndex)] = button;
    }

    QWidget* previous = nullptr;
    for (QWidget* next : focusOrder) {
        if (previous)
            setTabOrder(previous, next);
        else
            next->setFocus(); // a page shown for the first time starts here
        previous = next;
    }
}

void Page::showPicture(const ui::Picture& picture) {
    Image1->setPicture(picture);
    const QSize size = picture.image().size();
    const mogu::PictureSize shown = mogu::shownPictureSize(size.width(), size.height());
    const QString width = QString::number(size.width()), height = QString::number(size.height());
    QString note;
    // A picture that is shown reduced gets both sizes in its note; one shown unreduced gets its
    // own size, unless it is exactly `kPicturePlace` square.
    if (shown != mogu::PictureSize{size.width(), size.height()})
        note = ui::fromUtf8(mogu::messages::kPictureShrunk)
                   .arg(width, height, QString::number(shown.width), QString::number(shown.height));
    else if (!picture.isEmpty() && size != QSize(mogu::kPicturePlace, mogu::kPicturePlace))
        note = ui::fromUtf8(mogu::messages::kPictureAtItsSize).arg(width, height);
    // Set even when empty, which clears the note of the picture before.
    pictureSize->setText(note);
}

// QWidget::close() called from code arrives here too and emits the signal; hide() does not.
void Page::closeEvent(QCloseEvent* event) {
    event->accept();
    emit closedByUser();
}

} // namespace maker
