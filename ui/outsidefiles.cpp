#include "ui/outsidefiles.h"

#include "ui/gamefile.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <cstring>
#include <dirent.h>
#include <optional>
#include <sys/stat.h>

namespace ui {

namespace {

std::optional<struct stat> statusOf(const QString& path) {
    struct stat status {};
    if (::stat(toCorePath(path).c_str(), &status) != 0)
        return std::nullopt;
    return status;
}

QString joined(const QString& folder, const QString& part) {
    return folder.endsWith(QLatin1Char('/')) ? folder + part : folder + QLatin1Char('/') + part;
}

} // namespace

OutsideFiles::OutsideFiles(mogu::OpenCall openFile, LookupBudget budget)
    : openFile_(std::move(openFile)), budget_(budget) {}

OutsideFiles::OutsideFiles(QString folder, mogu::OpenCall openFile, LookupBudget budget)
    : folder_(std::move(folder)), openFile_(std::move(openFile)), budget_(budget) {}

QString OutsideFiles::resolve(const QString& written) {
    if (written.isEmpty())
        return written;
    const QString name = folder_.isEmpty() || QDir::isAbsolutePath(written) ? written : joined(folder_, written);
    if (statusOf(name))
        return name;
    QString path = name;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (statusOf(path))
        return path;

    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.size() > budget_.levels)
        return name;
    QString folder = path.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QDir::currentPath();
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QString next = joined(folder, parts[i]);
        std::optional<struct stat> status = statusOf(next);
        if (!status) {
            const Listing* entries = listing(folder);
            const auto match = entries ? entries->constFind(parts[i].toCaseFolded()) : Listing::const_iterator();
            if (!entries || match == entries->cend())
                return name;
            next = joined(folder, *match);
            status = statusOf(next);
        }
        if (i + 1 == parts.size())
            return next;
        if (!status || !S_ISDIR(status->st_mode))
            return name;
        folder = next;
    }
    return name;
}

const OutsideFiles::Listing* OutsideFiles::listing(const QString& folder) {
    const std::optional<struct stat> status = statusOf(folder);
    if (!status || !S_ISDIR(status->st_mode))
        return nullptr;
    const std::pair<dev_t, ino_t> identity{status->st_dev, status->st_ino};
    if (const auto known = listings_.find(identity); known != listings_.end())
        return &known->second;
    if (listed_ >= budget_.listings || entriesRead_ >= budget_.entries)
        return nullptr;
    ++listed_;
    Listing& entries = listings_[identity];
    DIR* dir = ::opendir(toCorePath(folder).c_str());
    if (!dir)
        return &entries;
    // Only names are read, no entry is looked at; a folder beyond the budget
    // is known as far as it was read.
    while (entriesRead_ < budget_.entries) {
        const dirent* entry = ::readdir(dir);
        if (!entry)
            break;
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        ++entriesRead_;
        const QString found = QFile::decodeName(entry->d_name);
        QString& first = entries[found.toCaseFolded()];
        if (first.isEmpty() || found < first)
            first = found;
    }
    ::closedir(dir);
    return &entries;
}

mogu::RegularFile OutsideFiles::read(const QString& name, std::size_t limit) {
    return readFile(resolve(name), limit, openFile_);
}

} // namespace ui
