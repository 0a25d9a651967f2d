#pragma once
// The maker: its twelve pages, the navigation between them and the handlers of
// their buttons. All data lives in the pages' fields; pages are hidden, never
// closed, while the wizard runs. An opened game file gives the fields their
// first values and takes the file that is created.
#include "maker/form14.h"
#include "maker/gamepictures.h"
#include "maker/module1.h"
#include "maker/pages.h"
#include "maker/samplec.h"
#include "settings/keys.h"
#include "ui/services.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <array>
#include <map>
#include <memory>

namespace maker {

class Wizard : public QObject {
    Q_OBJECT
public:
    // `programFile` names the maker program; the settings file goes beside it.
    Wizard(ui::Services services, const QString& programFile, QObject* parent = nullptr);
    ~Wizard() override;

    // Shows the welcome page.
    void start();

    // Opens the game file at `path` (a relative one counts from the working
    // folder) as the one to revise: every field, built or not, takes its value
    // from the file (its maker default where the file has none), the picture
    // pages preview the pictures it names, and "ファイルを作成" writes into
    // it. A file that does not exist opens as a new game of that name, from
    // the defaults. A file that is no game is named in a message on `parent`
    // with the reason, and nothing changes. A game's web page (ui::isPageName)
    // is brought home first (bringPageHome), and the game file it is written
    // as is opened.
    void openFile(const QString& path, QWidget* parent);
    // The file "ファイルを作成" writes into.
    Module1::Output output() const { return module1_.output(); }

    // The page `id`, built on first use.
    Page* page(PageId id);
    // The page `id` if it has been built, else nullptr.
    const Page* builtPage(PageId id) const;

    // The picture the game being made shows for `key` (mname or aname) once
    // "ファイルを作成" has taken its pictures along (maker::shownPicture):
    // the empty picture when none loads, and for any other key.
    ui::Picture gamePicture(const mogu::KeySpec& key) const;

    // The secondary windows while they are open, else nullptr.
    SampleC* colourSamples() const { return sampleC_; }
    Form14* preview() const { return form14_; }

    static const QString kPictureFilter;

    void goTo(Page* from, PageId target);
    // "開く" on a picture page: the picture chosen names the page's picture.
    void openPicture(Page* page);
    // The colour samples, whose swatches fill `from`'s colour field last
    // focused (else its c1), or a colour field focused later on either page.
    void showColourSamples(Page* from);
    void showPreview();
    // Writes a mole's place from the preview into its x and y fields.
    void placeHole(int hole, QPoint place);
    void showAbout(Page* from);
    void createFile();
    // "名前を付けて保存…": the save dialog, starting in the folder of the game
    // being revised, else the folder saved into last, else the documents
    // folder, offering the title as the name; the game is written there as
    // "ファイルを作成" writes it, and once written, that file takes every
    // "ファイルを作成" after it, as if it had been opened.
    void saveAs();
    void endProgram();

signals:
    // What the game being made shows may have changed: a field's text, the
    // file chosen on a picture page, or the folder the game is written into.
    void gameChanged();

private:
    void act(Page* page, const ButtonSpec& button);
    // The text a settings entry takes from its page's field, or its constant.
    // A page never built holds the values it would start with.
    QString valueOf(const mogu::KeySpec& key) const;
    // Writes the game into `output`, and tells the author how it went: true
    // when it was written.
    bool writeGame(const Module1::Output& output);
    // Gives the page of row `row` the values it starts with; the file chosen
    // in its open dialog is forgotten.
    void fill(std::size_t row);
    // The preview, while open, shows what the fields hold now.
    void refreshPreview();
    // The folder the game is written into, where its pictures are found.
    QString gameFolder() const;
    // The picture the picture page `layout` names, as the page knows it.
    NamedPicture namedPicture(const PageSpec& layout) const;
    // The built picture pages preview what the game shows.
    void showGamePictures();

    ui::Services services_;
    Module1 module1_;
    // One slot per row of kPages; a page is built when first asked for, so
    // the maker starts with only its welcome page.
    std::array<std::unique_ptr<Page>, kPages.size()> pages_;
    // The values the fields start with, by entry of mogu::kKeys: the opened
    // game's, else the maker defaults; the constant mogu keeps an opened
    // game's marker.
    std::array<QString, mogu::kKeys.size()> startValues_;
    // Where a picture the game names but its folder lacks is looked for, after
    // the file opened on its page: the folder the maker was started in, and
    // the maker's own.
    QStringList pictureFolders_;
    // The picture the game shows for each picture entry as last found, kept
    // while what it is found by stays the same: the preview redraws at every
    // keystroke.
    struct FoundPicture {
        NamedPicture named;
        QString gameFolder;
        ui::Picture picture;
    };
    mutable std::map<const mogu::KeySpec*, FoundPicture> found_;
    // The folder chosen in the save dialog last, "" before.
    QString saveFolder_;
    QPointer<SampleC> sampleC_;
    // The colour field a swatch of the colour samples fills.
    QPointer<QLineEdit> colourTarget_;
    QPointer<Form14> form14_;
};

} // namespace maker
