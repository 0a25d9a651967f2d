#include "maker/gamepictures.h"

#include "settings/filewrite.h"
#include "settings/messages.h"
#include "ui/gamefile.h"
#include "ui/outsidefiles.h"

#include <QDir>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace maker {

namespace {

using State = mogu::RegularFile::State;
namespace messages = mogu::messages;

QString shown(const QString& path) { return ui::displayPath(path); }

QString withSlashes(QString name) { return name.replace(QLatin1Char('\\'), QLatin1Char('/')); }

// The file opened on a page stands for the name when their file names match
// in any case, the opened file's name as it reads (a code page 932 name too).
bool opensAs(const QString& opened, const QString& name) {
    return !opened.isEmpty()
        && shown(ui::fileNameOf(opened)).compare(ui::fileNameOf(withSlashes(name)), Qt::CaseInsensitive) == 0;
}

// Where the game finds a picture it names once the maker has taken it along.
struct Found {
    enum class Where {
        Game,    // a file of its name in the game's folder, whatever it holds
        Opened,  // the file opened on its page, to be copied
        Folder,  // a file of its name in a folder the maker searches, to be copied
        Kit,     // the kit's own picture
        Nowhere, // nothing the game can show
    };
    Where where = Where::Nowhere;
    QString path = {};                       // Opened, Folder: the file to copy
    std::string bytes = {};                  // its bytes; Game: the file's there, when read
    std::optional<ui::Picture> picture = {}; // what the game shows; nothing when none loads
    QString refused = {};                    // Nowhere: the first file of that name that is no picture
};

Found findPicture(const NamedPicture& picture, const QString& gameFolder, const QStringList& folders,
                  ui::OutsideFiles& files) {
    if (picture.name.isEmpty())
        return {};
    mogu::RegularFile there = files.read(picture.name, mogu::kMaxPictureFileBytes, gameFolder);
    if (there.state != State::Missing) {
        std::optional<ui::Picture> decoded =
            there.state == State::Read ? ui::Picture::decode(there.bytes) : std::nullopt;
        return {.where = Found::Where::Game, .bytes = std::move(there.bytes), .picture = std::move(decoded)};
    }
    if (!staysInGameFolder(picture.name))
        return {};

    Found found;
    // A file that decodes as a picture is the one to copy; the first that does not is named.
    const auto consider = [&](Found::Where where, const QString& path) {
        mogu::RegularFile file = ui::readFile(path, mogu::kMaxPictureFileBytes);
        if (file.state != State::Read)
            return false;
        std::optional<ui::Picture> decoded = ui::Picture::decode(file.bytes);
        if (!decoded) {
            if (found.refused.isEmpty())
                found.refused = path;
            return false;
        }
        found = {.where = where, .path = path, .bytes = std::move(file.bytes), .picture = std::move(decoded)};
        return true;
    };
    if (opensAs(picture.opened, picture.name) && consider(Found::Where::Opened, picture.opened))
        return found;
    // The kit's names stand for the kit's own pictures, which lie beside the maker anyway.
    if (std::optional<ui::Picture> kit = ui::Picture::kitPicture(picture.name))
        return {.where = Found::Where::Kit, .picture = std::move(kit)};
    for (const QString& folder : folders) {
        if (consider(Found::Where::Folder, files.resolve(picture.name, folder)))
            return found;
    }
    return found;
}

QString whereTheGameLooks(const QString& name, const QString& gameFolder) {
    return ui::fromUtf8(messages::kPictureLookedFor).arg(shown(pictureTarget(gameFolder, name)));
}

// The line for a picture the game will not find, `refused` the file of its name that is no picture.
QString notFoundLine(const QString& name, const QString& refused, const QString& gameFolder) {
    const QString why = refused.isEmpty() ? ui::fromUtf8(messages::kPictureMissing).arg(name)
                                          : ui::fromUtf8(messages::kPictureUnreadable).arg(shown(refused));
    return why + whereTheGameLooks(name, gameFolder);
}

// Copies the file found beside the game as the game names it.
QString copyLine(const QString& name, const Found& found, const QString& gameFolder) {
    const QString target = pictureTarget(gameFolder, name);
    std::error_code made;
    std::filesystem::create_directories(ui::pathBytes(ui::folderOf(target)), made);
    int error = made.value();
    if (!made && !mogu::writeNewFile(ui::pathBytes(target), found.bytes))
        error = errno;
    if (error != 0)
        return ui::fromUtf8(messages::kPictureNotCopied).arg(name, ui::describeSystemError(error));
    return ui::fromUtf8(messages::kPictureCopied).arg(name, shown(found.path), shown(target));
}

// The game shows the file there, which may not be the picture the author opened.
std::optional<QString> otherThereLine(const NamedPicture& picture, const Found& there) {
    if (!opensAs(picture.opened, picture.name))
        return std::nullopt;
    const mogu::RegularFile opened = ui::readFile(picture.opened, mogu::kMaxPictureFileBytes);
    if (opened.state != State::Read || !ui::Picture::decode(opened.bytes) || there.bytes == opened.bytes)
        return std::nullopt;
    return ui::fromUtf8(messages::kPictureOtherThere).arg(picture.name, shown(picture.opened));
}

} // namespace

QString pictureTarget(const QString& gameFolder, const QString& name) {
    const QString path = withSlashes(name);
    return QDir::cleanPath(QDir::isAbsolutePath(path) ? path : gameFolder + QLatin1Char('/') + path);
}

bool staysInGameFolder(const QString& name) {
    const QString path = withSlashes(name);
    return !QDir::isAbsolutePath(path) && !path.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

ui::Picture shownPicture(const NamedPicture& picture, const QString& gameFolder, const QStringList& folders) {
    ui::OutsideFiles files;
    return findPicture(picture, gameFolder, folders, files).picture.value_or(ui::Picture());
}

QStringList takePicturesAlong(const QString& gameFolder, const std::vector<NamedPicture>& pictures,
                              const QStringList& folders) {
    QStringList lines;
    ui::OutsideFiles files;
    for (const NamedPicture& picture : pictures) {
        if (picture.name.isEmpty())
            continue;
        const Found found = findPicture(picture, gameFolder, folders, files);
        switch (found.where) {
        case Found::Where::Game:
            if (const std::optional<QString> line = otherThereLine(picture, found))
                lines << *line;
            break;
        case Found::Where::Opened:
        case Found::Where::Folder:
            lines << copyLine(picture.name, found, gameFolder);
            break;
        case Found::Where::Kit:
            break;
        case Found::Where::Nowhere:
            lines << notFoundLine(picture.name, found.refused, gameFolder);
            break;
        }
    }
    return lines;
}

} // namespace maker
