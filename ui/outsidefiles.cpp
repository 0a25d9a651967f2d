/*
 * Turns a name from a game into a path that exists, and reads that file within a limit. A read
 * first looks among the provided bytes, then resolves the name and opens the result. Resolving
 * tries the cheap exact lookups before it lists a folder, because listings draw on a budget that
 * is never refilled. Listings stay cached for the object's lifetime, so entries added to a folder
 * later are not seen through a listing already made.
 */
#include "ui/outsidefiles.h"

#include "ui/gamefile.h"

#include <QStringList>
#include <optional>
#include <sys/stat.h>

namespace ui {

OutsideFiles::OutsideFiles(mogu::OpenCall openFile, LookupBudget budget)
    : openFile_(std::move(openFile)), budget_(budget) {}

QString OutsideFiles::resolve(const QString& name, const QString& folder) {
    if (name.isEmpty())
        return name;
    const QString written = joinPath(folder, name);
    if (fileStatus(written))
        return written;
    QString path = name;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));

    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // With the default 32 levels, a name of 33 parts is given back as written without a walk.
    if (parts.isEmpty() || parts.size() > budget_.levels)
        return written;
    QString at = path.startsWith(QLatin1Char('/')) ? QStringLiteral("/")
                 : folder.isEmpty()                ? QStringLiteral(".")
                                                   : folder;
    // With folder "games", "Pics\MOGU.BMP" becomes two parts; if the disk holds "pics/mogu.bmp",
    // the first listing leads to "games/pics" and the second to "games/pics/mogu.bmp".
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QString next = joinPath(at, parts[i]);
        std::optional<struct stat> status = fileStatus(next);
        if (!status) {
            if (const std::optional<QString> cp932 = cp932Name(parts[i])) {
                next = joinPath(at, *cp932);
                status = fileStatus(next);
            }
        }
        if (!status) {
            const Listing* entries = listing(at);
            const auto match = entries ? entries->constFind(parts[i].toCaseFolded()) : Listing::const_iterator();
            if (!entries || match == entries->cend())
                return written;
            next = joinPath(at, match->name);
            status = fileStatus(next);
        }
        // The last part need not be a folder, nor have a status: a dangling link matched in a
        // listing is returned too.
        if (i + 1 == parts.size())
            return next;
        if (!status || !S_ISDIR(status->st_mode))
            return written;
        at = next;
    }
    return written;
}

const OutsideFiles::Listing* OutsideFiles::listing(const QString& folder) {
    const std::optional<struct stat> status = fileStatus(folder);
    if (!status || !S_ISDIR(status->st_mode))
        return nullptr;
    // Device and inode identify the folder, so reaching it through a link or another spelling
    // finds the same listing and costs nothing more.
    const std::pair<dev_t, ino_t> identity{status->st_dev, status->st_ino};
    if (const auto known = listings_.find(identity); known != listings_.end())
        return &known->second;
    if (listed_ >= budget_.listings || entriesRead_ >= budget_.entries)
        return nullptr;
    // Counted before reading, so a folder that cannot be opened still uses up one listing and is
    // remembered as empty.
    ++listed_;
    Listing& entries = listings_[identity];
    // A folder beyond the budget is known as far as it was read.
    const QStringList names = folderEntries(folder, budget_.entries - entriesRead_).value_or(QStringList());
    entriesRead_ += names.size();
    for (const QString& found : names) {
        const std::optional<QString> readable = readableName(found);
        // An entry whose bytes are UTF-8 holds its readable name as it is.
        const Entry entry{found, readable == found};
        Entry& first = entries[readable.value_or(found).toCaseFolded()];
        // An empty name marks a slot that operator[] has just made. The choice does not depend on
        // the order in which the system returns the entries.
        if (first.name.isEmpty() || (entry.utf8 && !first.utf8) || (entry.utf8 == first.utf8 && found < first.name))
            first = entry;
    }
    return &entries;
}

mogu::RegularFile OutsideFiles::read(const QString& name, std::size_t limit, const QString& folder) {
    return find(name, limit, folder).file;
}

void OutsideFiles::provide(const QString& name, std::string bytes) { provided_.insert(name, std::move(bytes)); }

OutsideFiles::Found OutsideFiles::find(const QString& name, std::size_t limit, const QString& folder) {
    if (const auto given = provided_.constFind(name); given != provided_.constEnd()) {
        mogu::RegularFile file;
        // The size is set even when the bytes are withheld as TooLarge, and `folder` plays no part
        // for a provided name.
        file.size = given->size();
        file.state = file.size > limit ? mogu::RegularFile::State::TooLarge : mogu::RegularFile::State::Read;
        if (file.state == mogu::RegularFile::State::Read)
            file.bytes = *given;
        return {name, std::move(file)};
    }
    QString path = resolve(name, folder);
    mogu::RegularFile file = readFile(path, limit, openFile_);
    return {std::move(path), std::move(file)};
}

} // namespace ui
