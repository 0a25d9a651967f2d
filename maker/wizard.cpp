#include "maker/wizard.h"

#include "maker/form9.h"
#include "maker/systemerror.h"
#include "settings/keys.h"
#include "ui/platform.h"
#include "ui/widgets.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

namespace maker {

namespace {

const QString kCaption = QStringLiteral("ポコリン");

QString qs(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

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

// Why a value or the file was refused, for the refusals that are no disk failure.
QString refusalReason(const mogu::WriteResult& result, const mogu::KeySpec* key) {
    const QString field = key ? qs(key->label) : QString();
    const QString bad = QString::fromStdString(result.badCharacter);
    switch (result.status) {
    case mogu::WriteStatus::Unencodable:
        return QStringLiteral("「%1」の欄に、ファイルに保存できない文字%2があります。").arg(field, describeCharacter(bad));
    case mogu::WriteStatus::ChangesEncoding:
        return QStringLiteral("「%1」の欄の文字%2をこのファイルに保存すると、ファイルのほかの文字まで別の文字として"
                              "読まれてしまうため、保存できません。")
            .arg(field, bad.isEmpty() ? QString() : describeCharacter(bad));
    case mogu::WriteStatus::TooLarge:
        return QStringLiteral("ファイルが大きすぎます（%L1 バイト）。設定ファイルとして扱えるのは %L2 バイトまでです。"
                              "ファイルは変更されていません。")
            .arg(qulonglong(result.fileSize))
            .arg(qulonglong(mogu::kMaxProfileBytes));
    case mogu::WriteStatus::NotAFile:
        return QStringLiteral("保存先が通常のファイルではありません（装置や名前付きパイプなど）。\n"
                              "ファイルは変更されていません。");
    case mogu::WriteStatus::Busy:
        return QStringLiteral("ほかのプログラムがこのファイルに書き込み中です。しばらくしてからもう一度試してください。\n"
                              "ファイルは変更されていません。");
    default:
        return {};
    }
}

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
    if (!to)
        return;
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
        for (std::size_t hole = 0; hole < mogu::kHoleKeys.size(); ++hole) {
            coordinates[2 * hole] = valueOf(*mogu::kHoleKeys[hole].x);
            coordinates[2 * hole + 1] = valueOf(*mogu::kHoleKeys[hole].y);
        }
        form14_ = new Form14(coordinates);
        form14_->setAttribute(Qt::WA_DeleteOnClose);
        connect(form14_, &Form14::moleMoved, this, &Wizard::placeHole);
    }
    bringForward(form14_);
}

void Wizard::placeHole(int hole, QPoint place) {
    if (hole < 0 || hole >= int(mogu::kHoleKeys.size()))
        return;
    const mogu::HoleKeys& keys = mogu::kHoleKeys[std::size_t(hole)];
    for (const auto& [key, value] : {std::pair{keys.x, place.x()}, std::pair{keys.y, place.y()}}) {
        Page* owner = page(qs(key->page));
        if (QLineEdit* field = owner ? owner->field(qs(key->field)) : nullptr)
            field->setText(QString::number(value));
    }
}

void Wizard::showAbout(Page* from) {
    // The page takes no input meanwhile, but its close box still ends the maker.
    Form9 about(from);
    ui::runModal(about);
}

QString Wizard::valueOf(const mogu::KeySpec& key) const {
    // A page never shown holds its fields' defaults, which are the entries' maker defaults.
    const Page* built = key.page.empty() ? nullptr : builtPage(qs(key.page));
    if (const QLineEdit* field = built ? built->field(qs(key.field)) : nullptr)
        return field->text();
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

    // The 23 entries land together or not at all: they are made in memory and
    // the file is replaced once, so a refused value, a full disk or a lost
    // folder leaves the old file exactly as it was.
    // `key`: the entry being written, when the refusal is about its value.
    const auto failure = [&](const mogu::WriteResult& result, const mogu::KeySpec* key) {
        if (result.status != mogu::WriteStatus::IoError) {
            fail(refusalReason(result, key));
            return;
        }
        fail(describeSystemError(result.systemError) + QStringLiteral("。\nファイルは変更されていません。"));
    };
    if (const mogu::WriteResult begun = module1_.beginFile(output); !begun) {
        failure(begun, nullptr);
        return;
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        const mogu::WriteResult result = module1_.sPut_ini(qs(mogu::kSection), qs(mogu::kKeys[i].key), values[i]);
        if (!result) {
            module1_.abandonFile();
            failure(result, &mogu::kKeys[i]);
            return;
        }
    }
    if (const mogu::WriteResult finished = module1_.finishFile(); !finished) {
        failure(finished, nullptr);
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
