/*
 * Goes through the pictures a game names and copies those its folder lacks, collecting a line of
 * text for the author on what happened. Each name passes the checks in order: already there, part
 * of the kit, outside the folder; only then is a source looked for and written. The opened file is
 * read at the start because it serves twice, for comparison with a file already there and as first
 * choice of source.
 */
#include "maker/gamepictures.h"

#include "settings/filewrite.h"
#include "settings/messages.h"
#include "ui/gamefile.h"
#include "ui/outsidefiles.h"
#include "ui/picture.h"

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

// Where the game looks for `name` first, "/" separated.
QString lookedAt(const QString& gameFolder, const QString& name) {
    const QString path = withSlashes(name);
    // With game folder "/g", the name "pics\a.bmp" becomes "/g/pics/a.bmp".
    return QDir::cleanPath(QDir::isAbsolutePath(path) ? path : gameFolder + QLatin1Char('/') + path);
}

// The maker writes only inside the game's folder.
bool staysInFolder(const QString& name) {
    const QString path = withSlashes(name);
    // Only a whole ".." part counts, so "a..b.bmp" passes, while "x/../a.bmp" is refused although
    // it would end up inside.
    return !QDir::isAbsolutePath(path) && !path.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

// The file opened on a page stands for the name when their file names match, in any case.
bool opensAs(const QString& opened, const QString& name) {
    return !opened.isEmpty()
        && ui::fileNameOf(opened).compare(ui::fileNameOf(withSlashes(name)), Qt::CaseInsensitive) == 0;
}

struct Source {
    QString path;
    std::string bytes;
};

bool isPicture(const mogu::RegularFile& file) {
    return file.state == State::Read && ui::Picture::decode(file.bytes).has_value();
}

QString whereTheGameLooks(const QString& name, const QString& gameFolder) {
    return ui::fromUtf8(messages::kPictureLookedFor).arg(shown(lookedAt(gameFolder, name)));
}

QString missingLine(const QString& name, const QString& gameFolder) {
    return ui::fromUtf8(messages::kPictureMissing).arg(name) + whereTheGameLooks(name, gameFolder);
}

} // namespace

QStringList takePicturesAlong(const QString& gameFolder, const std::vector<NamedPicture>& pictures,
                              const QStringList& folders) {
    QStringList lines;
    ui::OutsideFiles files;
    for (const NamedPicture& picture : pictures) {
        if (picture.name.isEmpty())
            continue;
        std::optional<mogu::RegularFile> opened;
        if (opensAs(picture.opened, picture.name))
            opened = ui::readFile(picture.opened, mogu::kMaxPictureFileBytes);

        const mogu::RegularFile there = files.read(picture.name, mogu::kMaxPictureFileBytes, gameFolder);
        // Every state but Missing counts as a file being there, so one that cannot be read is left
        // alone too.
        if (there.state != State::Missing) {
            // The game shows the file there, which may not be the one the author saw.
            if (opened && isPicture(*opened) && !(there.state == State::Read && there.bytes == opened->bytes))
                lines << ui::fromUtf8(messages::kPictureOtherThere).arg(picture.name, shown(picture.opened));
            continue;
        }
        if (ui::Picture::kitPicture(picture.name))
            continue;
        if (!staysInFolder(picture.name)) {
            lines << missingLine(picture.name, gameFolder);
            continue;
        }

        std::optional<Source> source;
        QString refused; // the first file of that name that is no picture
        // Returns true once a source is found, which ends the search. A file that cannot be read
        // is passed over silently; one that is no picture is remembered for the message.
        const auto consider = [&](const QString& path, mogu::RegularFile file) {
            if (file.state != State::Read)
                return false;
            if (!isPicture(file)) {
                if (refused.isEmpty())
                    refused = path;
                return false;
            }
            source = Source{path, std::move(file.bytes)};
            return true;
        };
        // The last use of opened, so its bytes may be moved out. The folders are tried only when
        // it is absent or no picture.
        if (!opened || !consider(picture.opened, std::move(*opened))) {
            for (const QString& folder : folders) {
                const QString path = files.resolve(picture.name, folder);
                if (consider(path, ui::readFile(path, mogu::kMaxPictureFileBytes)))
                    break;
            }
        }
        if (!source) {
            lines << (refused.isEmpty()
                          ? missingLine(picture.name, gameFolder)
                          : ui::fromUtf8(messages::kPictureUnreadable).arg(shown(refused))
                                + whereTheGameLooks(picture.name, gameFolder));
            continue;
        }

        const QString target = lookedAt(gameFolder, picture.name);
        std::error_code made;
        std::filesystem::create_directories(ui::pathBytes(ui::folderOf(target)), made);
        int error = made.value();
        // Skipped when the folder could not be made, so that error is the one reported. errno is
        // taken straight after the failed write, before another call can change it.
        if (!made && !mogu::writeNewFile(ui::pathBytes(target), source->bytes))
            error = errno;
        if (error == 0)
            lines << ui::fromUtf8(messages::kPictureCopied).arg(picture.name, shown(source->path));
        else
            lines << ui::fromUtf8(messages::kPictureNotCopied).arg(picture.name, ui::describeSystemError(error));
    }
    return lines;
}

} // namespace maker
