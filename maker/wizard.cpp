#include "maker/wizard.h"

#include "maker/colourfield.h"
#include "maker/form9.h"
#include "maker/gamepictures.h"
#include "maker/pagehome.h"
#include "settings/keys.h"
#include "settings/messages.h"
#include "ui/filedrop.h"
#include "ui/gamefile.h"
#include "ui/outsidefiles.h"
#include "ui/platform.h"
#include "ui/widgets.h"

#include <optional>

namespace maker {

namespace {

namespace messages = mogu::messages;

const QString kCaption = QStringLiteral("ポコリン");

void bringForward(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

// The entry naming the picture a picture page previews; nullptr on other pages.
const mogu::KeySpec* previewedEntry(const PageSpec& layout) {
    switch (layout.picture) {
    case PagePicture::MolePreview:
        return &*mogu::KnownKey("mname");
    case PagePicture::HolePreview:
        return &*mogu::KnownKey("aname");
    default:
        return nullptr;
    }
}

// The save dialog's filter.
const QString kGameFilter = QStringLiteral("moguファイル(*.mogu)|*.mogu");

// The title as the name of a file: without "/" and NUL, which no file name
// holds, and never empty.
QString fileNameFor(QString title) {
    title.replace(u'/', u'_').replace(QChar(u'\0'), u'_');
    if (title.isEmpty())
        title = ui::fromUtf8(mogu::KnownKey("title")->makerDefault);
    return title + QStringLiteral(".mogu");
}

} // namespace

const QString Wizard::kPictureFilter = QStringLiteral(
    "画像ファイル(*.bmp;*.jpg;*.gif;*.ico)|*.bmp;*.jpg;*.gif;*.ico|*BMPファイル(*.bmp)|*.bmp|"
    "アイコンファイル(*.ico)|*.ico|JPGファイル(*.jpg)|*.jpg|PNGファイル(*.png)|*.png|JPEGファイル(*.jpeg)|*.jpeg|"
    "すべてのファイル(*)|*");

Wizard::Wizard(ui::Services services, const QString& programFile, QObject* parent)
    : QObject(parent), services_(services), module1_(programFile),
      pictureFolders_{ui::workingFolder(), ui::folderOf(ui::absolutePath(programFile))} {
    pictureFolders_.removeDuplicates();
    connect(this, &Wizard::gameChanged, this, &Wizard::refreshPreview);
    for (const mogu::KeySpec& key : mogu::kKeys)
        startValues_[mogu::keyIndex(key)] = ui::fromUtf8(key.makerDefault);
}

Wizard::~Wizard() {
    delete sampleC_.data();
    delete form14_.data();
}

void Wizard::start() { page(PageId::Form1)->show(); }

Page* Wizard::page(PageId id) {
    const std::size_t row = rowOf(id);
    std::unique_ptr<Page>& slot = pages_[row];
    if (!slot) {
        const PageSpec& layout = kPages[row];
        slot = std::make_unique<Page>(layout);
        Page* built = slot.get();
        for (std::size_t i = 0; i < layout.buttons.size(); ++i)
            connect(built->button(i), &QPushButton::clicked, this,
                    [this, built, &button = layout.buttons[i]] { act(built, button); });
        connect(built, &Page::closedByUser, this, &Wizard::endProgram);
        connect(built, &Page::colourFieldFocused, this, [this](QLineEdit* field) { colourTarget_ = field; });
        const auto* drops = new ui::GameFileDrops(built, [] { return true; });
        connect(drops, &ui::GameFileDrops::dropped, this, [this, built](const QString& path) { openFile(path, built); });
        fill(row);
        for (std::size_t i = 0; i < layout.fields.size(); ++i)
            connect(built->field(i), &QLineEdit::textChanged, this, &Wizard::gameChanged);
        if (const mogu::KeySpec* key = previewedEntry(layout)) {
            // The preview follows the name as it is typed.
            const auto show = [this, built, key] { built->showPicture(gamePicture(*key)); };
            connect(built->field(placeOf(*key)->field), &QLineEdit::textChanged, built, show);
            show();
        }
    }
    return slot.get();
}

void Wizard::openFile(const QString& path, QWidget* parent) {
    const QString file = ui::absolutePath(path);
    // A game's page comes home as the game file it carries, written beside it.
    if (ui::isPageName(file)) {
        if (const std::optional<QString> game = bringPageHome(file, services_, parent))
            openFile(*game, parent);
        return;
    }
    const ui::GameFile game = ui::GameFile::open(file);
    if (!game.isGame() && game.fileState() != mogu::RegularFile::State::Missing) {
        services_.messages.show(parent, ui::fromUtf8(messages::kNotOpened).arg(ui::displayPath(file), game.reason()),
                                kCaption, ui::MessageIcon::Error);
        return;
    }
    // Read through the door by the launcher's rules; a missing file reads as the defaults.
    for (const mogu::KeySpec& key : mogu::kKeys)
        startValues_[mogu::keyIndex(key)] = game.readForMaker(key);
    module1_.setOpenedFile(file);
    for (std::size_t row = 0; row < pages_.size(); ++row) {
        if (pages_[row])
            fill(row);
    }
    // The pictures it names are found in its folder, as the launcher finds
    // them once it is opened; the maker's working folder stays.
    showGamePictures();
}

void Wizard::fill(std::size_t row) {
    const PageSpec& layout = kPages[row];
    Page* page = pages_[row].get();
    page->CDaiFileName.clear();
    for (std::size_t i = 0; i < layout.fields.size(); ++i)
        page->field(i)->setText(startValues_[mogu::keyIndex(entryOf(layout.id, i))]);
}

const Page* Wizard::builtPage(PageId id) const { return pages_[rowOf(id)].get(); }

QString Wizard::gameFolder() const { return ui::folderOf(ui::absolutePath(module1_.output().path)); }

NamedPicture Wizard::namedPicture(const PageSpec& layout) const {
    const Page* built = builtPage(layout.id);
    return {valueOf(*previewedEntry(layout)), built ? built->CDaiFileName : QString()};
}

ui::Picture Wizard::gamePicture(const mogu::KeySpec& key) const {
    for (const PageSpec& layout : kPages) {
        if (previewedEntry(layout) != &key)
            continue;
        const NamedPicture named = namedPicture(layout);
        const QString folder = gameFolder();
        const auto kept = found_.find(&key);
        if (kept != found_.end() && kept->second.named == named && kept->second.gameFolder == folder)
            return kept->second.picture;
        FoundPicture& found = found_[&key];
        found = {named, folder, shownPicture(named, folder, pictureFolders_)};
        return found.picture;
    }
    return {};
}

void Wizard::showGamePictures() {
    // The files may have changed on disk: they are looked for again.
    found_.clear();
    for (const PageSpec& layout : kPages) {
        Page* built = pages_[rowOf(layout.id)].get();
        if (const mogu::KeySpec* key = previewedEntry(layout); key && built)
            built->showPicture(gamePicture(*key));
    }
    emit gameChanged();
}

void Wizard::act(Page* page, const ButtonSpec& button) {
    switch (button.action) {
    case Action::GoTo:
        goTo(page, *button.target);
        break;
    case Action::OpenPicture:
        openPicture(page);
        break;
    case Action::ShowColours:
        showColourSamples(page);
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
    case Action::SaveAs:
        saveAs();
        break;
    case Action::End:
        endProgram();
        break;
    }
}

void Wizard::goTo(Page* from, PageId target) {
    // Hidden, never closed: the page keeps its values and its place for the way back.
    Page* to = page(target);
    to->show();
    to->activateWindow();
    from->hide();
}

void Wizard::openPicture(Page* page) {
    const std::optional<ui::ChosenFile> chosen = ui::showOpenDialog(
        services_, page, kPictureFilter, {.lastFileName = page->CDaiFileName, .nameFilter = page->CDaiFilter});
    // A cancel leaves the page as it was.
    if (!chosen)
        return;
    page->CDaiFileName = chosen->path;
    page->CDaiFilter = chosen->nameFilter;
    // The game names the file by its name alone, as it reads; "ファイルを
    // 作成" puts it beside the game (takePicturesAlong).
    const mogu::KeySpec& key = *previewedEntry(page->layout());
    QLineEdit* fname = page->field(placeOf(key)->field);
    const QString name = ui::displayPath(ui::fileNameOf(chosen->path));
    if (fname->text() != name) {
        fname->setText(name); // the preview follows
        return;
    }
    // The same name, perhaps of a file in another folder.
    page->showPicture(gamePicture(key));
    emit gameChanged();
}

void Wizard::showColourSamples(Page* from) {
    colourTarget_ = from->lastColourField();
    if (!sampleC_) {
        sampleC_ = new SampleC;
        sampleC_->setAttribute(Qt::WA_DeleteOnClose);
        connect(sampleC_, &SampleC::colourChosen, this, [this](const QString& code) {
            if (colourTarget_)
                colourTarget_->setText(code);
        });
    }
    bringForward(sampleC_);
}

void Wizard::showPreview() {
    if (!form14_) {
        form14_ = new Form14;
        form14_->setAttribute(Qt::WA_DeleteOnClose);
        connect(form14_, &Form14::holeMoved, this, &Wizard::placeHole);
    }
    // Shown, or shown again, it finds the pictures afresh: they may have changed on disk.
    found_.clear();
    refreshPreview();
    bringForward(form14_);
}

void Wizard::refreshPreview() {
    if (form14_) {
        mogu::GameEntries entries;
        for (const mogu::KeySpec& key : mogu::kKeys)
            entries[key] = ui::toUtf8(valueOf(key));
        form14_->showGame(entries, gamePicture(*mogu::KnownKey("mname")), gamePicture(*mogu::KnownKey("aname")));
    }
}

void Wizard::placeHole(int hole, QPoint place) {
    if (hole < 0 || hole >= int(mogu::kHoleKeys.size()))
        return;
    const mogu::HoleKeys& keys = mogu::kHoleKeys[std::size_t(hole)];
    for (const auto& [key, value] : {std::pair{keys.x, place.x()}, std::pair{keys.y, place.y()}}) {
        if (const std::optional<FieldPlace> at = placeOf(*key))
            page(at->page)->field(at->field)->setText(QString::number(value));
    }
}

void Wizard::showAbout(Page* from) {
    // The page takes no input meanwhile, but its close box still ends the maker.
    Form9 about(from);
    ui::runModal(about);
}

QString Wizard::valueOf(const mogu::KeySpec& key) const {
    // A page never shown holds the values its fields would start with.
    const std::optional<FieldPlace> at = placeOf(key);
    if (const Page* built = at ? builtPage(at->page) : nullptr)
        return built->field(at->field)->text();
    return startValues_[mogu::keyIndex(key)];
}

void Wizard::createFile() { writeGame(module1_.output()); }

void Wizard::saveAs() {
    QString folder = saveFolder_;
    if (const Module1::Output output = module1_.output(); output.place == Module1::Place::Opened)
        folder = ui::folderOf(output.path);
    if (folder.isEmpty())
        folder = ui::userGamesStartFolder();
    const QString suggested = ui::joinPath(folder, fileNameFor(valueOf(*mogu::KnownKey("title"))));
    const std::optional<QString> chosen = ui::showSaveDialog(services_, page(PageId::Form8), QStringLiteral("名前を付けて保存"),
                                                             ui::toQtNameFilters(kGameFilter), suggested);
    if (!chosen)
        return;
    const QString file = ui::absolutePath(*chosen);
    saveFolder_ = ui::folderOf(file);
    if (!writeGame({file, Module1::Place::Opened}))
        return;
    module1_.setOpenedFile(file);
    // Its pictures are found in its folder from now on.
    showGamePictures();
}

bool Wizard::writeGame(const Module1::Output& output) {
    Page* form8 = page(PageId::Form8);
    auto fail = [&](const ui::SaveResult& result) {
        services_.messages.show(form8, result.message, kCaption, ui::MessageIcon::Error);
        return false;
    };

    std::vector<QString> values;
    for (const mogu::KeySpec& key : mogu::kKeys)
        values.push_back(valueOf(key));

    // The 23 entries land together or not at all: they are made in memory and
    // the file is replaced once, so a refused value, a full disk or a lost
    // folder leaves the old file exactly as it was.
    if (const ui::SaveResult begun = module1_.beginFile(output); !begun)
        return fail(begun);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const ui::SaveResult result =
            module1_.sPut_ini(ui::fromUtf8(mogu::kSection), ui::fromUtf8(mogu::kKeys[i].key), values[i]);
        if (!result) {
            module1_.abandonFile();
            return fail(result);
        }
    }
    if (const ui::SaveResult finished = module1_.finishFile(); !finished)
        return fail(finished);
    // The first line names the file as it always has: by its name alone
    // beside the maker and where the author opened it, by its path in the
    // documents folder. The whole path follows.
    const bool inDocuments = output.place == Module1::Place::UserGames;
    QString created = ui::fromUtf8(messages::kCreated)
                          .arg(ui::displayPath(inDocuments ? output.path : ui::fileNameOf(output.path)));
    created += u'\n' + ui::fromUtf8(messages::kCreatedAt).arg(ui::displayPath(output.path));
    if (inDocuments)
        created += u'\n' + ui::fromUtf8(messages::kSavedInDocuments);
    // The file holds each code as typed; the launcher shows its part's own colour for one it does not know.
    for (const mogu::KeySpec& key : mogu::kKeys) {
        if (colouredPart(key) && !ui::colourFromCode(valueOf(key)))
            created += u'\n' + ui::fromUtf8(messages::kEntryColourNotShown)
                                   .arg(ui::fromUtf8(key.label), ui::fromUtf8(messages::kColourNotShown));
    }
    // The game is written; what its pictures lack is told after it.
    std::vector<NamedPicture> pictures;
    for (const PageSpec& layout : kPages) {
        if (previewedEntry(layout))
            pictures.push_back(namedPicture(layout));
    }
    for (const QString& line : takePicturesAlong(ui::folderOf(ui::absolutePath(output.path)), pictures, pictureFolders_))
        created += QLatin1Char('\n') + line;
    services_.messages.show(form8, created, kCaption, ui::MessageIcon::Information);
    return true;
}

void Wizard::endProgram() { services_.end.endProgram(); }

} // namespace maker
