#include "maker/wizard.h"

#include "maker/systemerror.h"
#include "settings/codepage.h"
#include "settings/keys.h"
#include "ui/platform.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <optional>

namespace maker {

namespace {

const QString kCaption = QStringLiteral("ポコリン");

QString qs(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// The first character of `value` that a settings file in code page 932 cannot
// hold, as the writer would refuse it: a line break, NUL, or a character
// outside the code page.
std::optional<QString> unstorableCharacter(const QString& value) {
    for (const QChar c : value) {
        if (c == u'\r' || c == u'\n' || c == u'\0')
            return QString(c);
    }
    std::string bad;
    if (!mogu::utf8ToCp932(value.toStdString(), &bad))
        return QString::fromStdString(bad);
    return std::nullopt;
}

// 「😀」(U+1F600): the character and its code; only the code, 「U+202E」, for
// a control or format character, which would not show or would turn the rest
// of the line around.
QString describeCharacter(const QString& character) {
    const QList<uint> codes = character.toUcs4();
    const uint code = codes.isEmpty() ? 0 : codes.first();
    const QString number = QStringLiteral("U+") + QString::number(code, 16).toUpper().rightJustified(4, u'0');
    switch (QChar::category(char32_t(code))) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return QStringLiteral("「%1」").arg(number);
    default:
        return QStringLiteral("「%1」(%2)").arg(character, number);
    }
}

// The entry of the left ('x') or top ('y') of hole 0 … 4.
const mogu::KeySpec& holeKey(char axis, std::size_t hole) { return *mogu::findKey(axis + std::to_string(hole + 1)); }

// The position in pageSpecs() of the page named `name`.
std::optional<std::size_t> pageIndex(const QString& name) {
    const std::vector<PageSpec>& specs = pageSpecs();
    for (std::size_t i = 0; i < specs.size(); ++i) {
        if (name == QLatin1String(specs[i].name))
            return i;
    }
    return std::nullopt;
}

void bringForward(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

const QString Wizard::kPictureFilter = QStringLiteral(
    "画像ファイル(*.bmp;*.jpg;*.gif;*.ico)|*.bmp;*.jpg;*.gif;*.ico|*BMPファイル(*.bmp)|*.bmp|"
    "アイコンファイル(*.ico)|*.ico|JPGファイル(*.jpg)|*.jpg");

Wizard::Wizard(ui::Services services, const QString& programFile, QObject* parent)
    : QObject(parent), services_(services), module1_(programFile), pages_(pageSpecs().size()) {}

Wizard::~Wizard() {
    delete sampleC_.data();
    delete form14_.data();
}

void Wizard::start() { page(QStringLiteral("Form1"))->show(); }

Page* Wizard::page(const QString& name) {
    const std::optional<std::size_t> index = pageIndex(name);
    if (!index)
        return nullptr;
    std::unique_ptr<Page>& slot = pages_[*index];
    if (!slot) {
        const PageSpec& layout = pageSpecs()[*index];
        slot = std::make_unique<Page>(layout);
        Page* built = slot.get();
        for (const ButtonSpec& button : layout.buttons)
            connect(built->button(QString::fromUtf8(button.name)), &QPushButton::clicked, this,
                    [this, built, &button] { act(built, button); });
        connect(built, &Page::closedByUser, this, &Wizard::endProgram);
    }
    return slot.get();
}

const Page* Wizard::builtPage(const QString& name) const {
    const std::optional<std::size_t> index = pageIndex(name);
    return index ? pages_[*index].get() : nullptr;
}

void Wizard::act(Page* page, const ButtonSpec& button) {
    switch (button.action) {
    case Action::GoTo:
        goTo(page, QString::fromUtf8(button.target));
        break;
    case Action::OpenPicture:
        openPicture(page);
        break;
    case Action::ShowColours:
        showColourSamples();
        break;
    case Action::ShowPreview:
        showPreview();
        break;
    case Action::ShowAbout:
        showAbout(page);
        break;
    case Action::CreateFile:
        createFile();
        break;
    case Action::End:
        endProgram();
        break;
    }
}

void Wizard::goTo(Page* from, const QString& target) {
    // Hidden, never closed: the page keeps its values and its place for the way back.
    Page* to = page(target);
    to->show();
    to->activateWindow();
    from->hide();
}

void Wizard::openPicture(Page* page) {
    if (std::optional<QString> chosen = ui::showOpenDialog(services_, page, kPictureFilter, page->CDaiFileName))
        page->CDaiFileName = *chosen;
    if (page->CDaiFileName.isEmpty()) {
        page->Image1->setPicture(page->Image2->picture());
        return;
    }
    // A file that is no readable picture leaves the preview as it was.
    if (std::optional<ui::Picture> picture = ui::Picture::load(page->CDaiFileName))
        page->Image1->setPicture(*picture);
}

void Wizard::showColourSamples() {
    if (!sampleC_) {
        sampleC_ = new SampleC;
        sampleC_->setAttribute(Qt::WA_DeleteOnClose);
    }
    bringForward(sampleC_);
}

void Wizard::showPreview() {
    if (!form14_) {
        std::array<QString, 10> coordinates;
        for (std::size_t i = 0; i < coordinates.size(); ++i)
            coordinates[i] = valueOf(holeKey(i % 2 == 0 ? 'x' : 'y', i / 2));
        form14_ = new Form14(coordinates);
        form14_->setAttribute(Qt::WA_DeleteOnClose);
        connect(form14_, &Form14::moleMoved, this, &Wizard::placeHole);
    }
    bringForward(form14_);
}

void Wizard::placeHole(int hole, QPoint place) {
    for (const auto& [axis, value] : {std::pair{'x', place.x()}, std::pair{'y', place.y()}}) {
        const mogu::KeySpec& key = holeKey(axis, std::size_t(hole));
        page(qs(key.page))->field(qs(key.field))->setText(QString::number(value));
    }
}

void Wizard::showAbout(Page* from) {
    // Modal without a nested event loop: the handler returns at once and the
    // welcome page takes no input until the window is closed.
    form9_ = new Form9(from);
    form9_->setAttribute(Qt::WA_DeleteOnClose);
    form9_->setWindowModality(Qt::ApplicationModal);
    form9_->show();
}

QString Wizard::valueOf(const mogu::KeySpec& key) const {
    if (key.page.empty())
        return qs(key.makerDefault);
    if (const Page* built = builtPage(qs(key.page)))
        return built->field(qs(key.field))->text();
    for (const FieldSpec& field : pageSpecs()[*pageIndex(qs(key.page))].fields) {
        if (key.field == field.name)
            return QString::fromUtf8(field.defaultText);
    }
    return qs(key.makerDefault);
}

void Wizard::createFile() {
    Page* form8 = page(QStringLiteral("Form8"));
    const Module1::Output output = module1_.output();
    const QString& path = output.path;
    const QString shownPath = QDir::toNativeSeparators(path);
    auto fail = [&](const QString& reason) {
        services_.messages.show(form8, QStringLiteral("\"%1\"を作成できませんでした。\n%2").arg(shownPath, reason),
                                kCaption, ui::MessageIcon::Error);
    };

    std::vector<QString> values;
    for (const mogu::KeySpec& key : mogu::kKeys)
        values.push_back(valueOf(key));

    // Every value is checked first, so that the author learns which field holds
    // a character the file cannot store.
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (const std::optional<QString> bad = unstorableCharacter(values[i])) {
            fail(QStringLiteral("「%1」の欄に、ファイルに保存できない文字%2があります。")
                     .arg(qs(mogu::kKeys[i].label), describeCharacter(*bad)));
            return;
        }
    }

    // The 23 entries land together or not at all: a full disk or a lost folder
    // halfway leaves the old file exactly as it was.
    const auto ioFailure = [&](const mogu::WriteResult& result) {
        int error = result.systemError;
        // The writer refuses a folder in the file's place without an errno.
        if (error == 0 && QFileInfo(path).isDir())
            error = EISDIR;
        fail(describeSystemError(error) + QStringLiteral("。\nファイルは変更されていません。"));
    };
    if (const mogu::WriteResult begun = module1_.beginFile(output); !begun) {
        ioFailure(begun);
        return;
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        const mogu::WriteResult result = module1_.sPut_ini(qs(mogu::kSection), qs(mogu::kKeys[i].key), values[i]);
        if (!result) {
            module1_.abandonFile();
            ioFailure(result);
            return;
        }
    }
    if (const mogu::WriteResult finished = module1_.finishFile(); !finished) {
        ioFailure(finished);
        return;
    }
    // Beside the maker the file goes by its name alone; elsewhere the author
    // needs the whole path to find it.
    const QString created =
        output.besideProgram
            ? QStringLiteral("\"%1\"で作成しました。").arg(QFileInfo(path).fileName())
            : QStringLiteral("\"%1\"で作成しました。\n"
                             "ポコリンのフォルダには書き込めないため、ドキュメントフォルダに保存しました。\n"
                             "ピョコラの「開く」から選べます。")
                  .arg(shownPath);
    services_.messages.show(form8, created, kCaption, ui::MessageIcon::Information);
}

void Wizard::endProgram() { services_.end.endProgram(); }

} // namespace maker
