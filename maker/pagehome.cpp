/*
 * Turns a game's web page into a game file with its pictures beside it. bringPageHome() first
 * works out each target and its bytes, then asks once about the files that would be replaced, and
 * only then writes. The game file goes first, and its failure ends the work. A picture that fails
 * costs only a line in the closing message.
 */
#include "maker/pagehome.h"

#include "maker/gamepictures.h"
#include "settings/messages.h"
#include "ui/gamefile.h"
#include "web/pagereader.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QStringList>
#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace maker {

namespace {

namespace messages = mogu::messages;

const QString kCaption = QStringLiteral("ポコリン");

QString shown(const QString& path) { return ui::displayPath(path); }

QString entryOf(const web::PageGame& game, mogu::KnownKey key) {
    return ui::fromUtf8(game.entries[key]);
}

// A picture as the page holds it, in the kind its name says where that is a
// kind the page does not keep (BMP, ICO): the kit reads any kind under any
// name, the Windows programs go by the name.
std::string pictureBytes(const QString& name, const std::string& held) {
    // Only the name's ending counts, in any case: a picture named "MOLE.BMP" is encoded anew as
    // BMP, while one named "mole.png" keeps the held bytes. If decoding or encoding fails, the
    // held bytes are used as well.
    for (const char* kind : {"bmp", "ico"}) {
        if (!name.endsWith(QLatin1Char('.') + QLatin1String(kind), Qt::CaseInsensitive))
            continue;
        const QImage image = QImage::fromData(QByteArray::fromRawData(held.data(), qsizetype(held.size())));
        QByteArray written;
        QBuffer buffer(&written);
        buffer.open(QIODevice::WriteOnly);
        if (!image.isNull() && image.save(&buffer, kind))
            return written.toStdString();
    }
    return held;
}

// Gathered before the author is asked, so that the question and the later write work from the same
// target and bytes.
struct PictureFile {
    QString name;   // as the game names it
    QString target; // where it goes
    std::string bytes;
};

// Whether a file at `path` would change: one is there, and holds other bytes.
bool wouldReplace(const QString& path, const std::string& bytes) {
    if (!ui::fileStatus(path))
        return false;
    // A file that is there but cannot be read counts as one that would change, so the author is
    // asked about it too.
    const mogu::RegularFile there = ui::readFile(path, bytes.size());
    return there.state != mogu::RegularFile::State::Read || there.bytes != bytes;
}

} // namespace

QString homeOfPage(const QString& page) { return ui::besideWithExtension(page, QStringLiteral(".mogu")); }

std::optional<QString> bringPageHome(const QString& page, ui::Services& services, QWidget* parent) {
    const web::PageRead read = web::readGamePage(page);
    if (!read.game) {
        services.messages.show(parent, ui::fromUtf8(messages::kNotOpened).arg(shown(page), read.reason), kCaption,
                               ui::MessageIcon::Error);
        return std::nullopt;
    }
    const web::PageGame& game = *read.game;
    const QString home = homeOfPage(page);
    const QString folder = ui::folderOf(home);

    QStringList lines;
    std::vector<PictureFile> pictures;
    for (const auto& [key, held] : {std::pair{mogu::KnownKey("mname"), &game.mole},
                                    std::pair{mogu::KnownKey("aname"), &game.hole}}) {
        const QString name = entryOf(game, key);
        // A picture the page does not hold, or one the game gives no name, is passed over without
        // a line for the author.
        if (!*held || name.isEmpty())
            continue;
        // pictureTarget() returns a cleaned path, so `home` is cleaned as well before the two are
        // compared; a name such as "./game.mogu" is then recognised as the game file beside it.
        const QString target = pictureTarget(folder, name);
        // The game file itself is no place for a picture.
        if (!staysInGameFolder(name) || target == QDir::cleanPath(home)) {
            // Kept for the closing message; the other picture and the game file still go ahead.
            lines << ui::fromUtf8(messages::kPictureOutsideGame).arg(name);
            continue;
        }
        // Both entries may lead to one target, as "a.bmp" and ".\a.bmp" do. The first, from mname,
        // keeps it, so no target is written twice.
        if (std::none_of(pictures.begin(), pictures.end(), [&](const PictureFile& p) { return p.target == target; }))
            pictures.push_back({name, target, pictureBytes(name, **held)});
    }

    QStringList replaced;
    // An existing game file is listed whatever it holds, unlike a picture, which is listed only
    // when its bytes would change.
    if (ui::fileStatus(home))
        replaced << shown(home);
    for (const PictureFile& picture : pictures) {
        if (wouldReplace(picture.target, picture.bytes))
            replaced << shown(picture.target);
    }
    // With nothing to replace no question appears. A refusal returns before anything has been
    // written.
    if (!replaced.isEmpty()
        && !services.messages.ask(parent, ui::fromUtf8(messages::kReplaceForPage).arg(shown(page), replaced.join(u'\n')),
                                  kCaption))
        return std::nullopt;

    // The 23 entries land together or not at all, in a file that holds only them.
    ui::GameFileBatch batch(home);
    ui::SaveResult written = batch.beginAfresh();
    // `texts` is read by the index of `kKeys`, so both must keep the same order. The first failing
    // step stops the loop and skips commit(), which leaves its message in `written` to be shown.
    for (std::size_t i = 0; written && i < mogu::kKeys.size(); ++i) {
        written = batch.put(ui::fromUtf8(mogu::kSection), ui::fromUtf8(mogu::kKeys[i].key),
                            ui::fromUtf8(game.entries.texts[i]));
    }
    if (written)
        written = batch.commit();
    if (!written) {
        services.messages.show(parent, written.message, kCaption, ui::MessageIcon::Error);
        return std::nullopt;
    }

    QStringList told{ui::fromUtf8(messages::kPageBroughtHome).arg(shown(page), shown(home))};
    for (const PictureFile& picture : pictures) {
        std::error_code made;
        // The name may hold folders, as "pics\mole.bmp" does, so they are made before the write.
        std::filesystem::create_directories(ui::pathBytes(ui::folderOf(picture.target)), made);
        if (made) {
            told << ui::fromUtf8(messages::kPictureNotFromPage).arg(picture.name, ui::describeSystemError(made.value()));
        } else if (const ui::SaveResult saved = ui::GameFileBatch(picture.target).replace(picture.bytes); !saved) {
            told << saved.message;
        } else {
            told << ui::fromUtf8(messages::kPictureFromPage).arg(picture.name, shown(picture.target));
        }
    }
    // What was written or failed comes first, then the names that were refused.
    services.messages.show(parent, (told + lines).join(u'\n'), kCaption, ui::MessageIcon::Information);
    return home;
}

} // namespace maker
