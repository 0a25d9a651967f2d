/*
 * Converts between QString and bytes and wraps the system's file calls on top of that conversion.
 * A call turns its path into bytes with pathBytes, refuses one holding a NUL, and hands the rest
 * to the system; names that come back pass through pathFromBytes. The two must stay exact inverses
 * for bytes from the system, or a listed name could no longer be opened. The readable and Qt forms
 * are derived from those bytes and may lose some of them.
 */
#include "ui/paths.h"

#include "settings/codepage.h"
#include "settings/keys.h"

#include <QDir>
#include <QFile>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <unistd.h>

namespace ui {

bool isNameable(std::string_view bytes) { return bytes.find('\0') == std::string_view::npos; }

QString fromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

std::string toUtf8(const QString& text) { return text.toStdString(); }

std::string pathBytes(const QString& path) {
    std::string bytes;
    auto append = [&bytes](QStringView characters) {
        const QByteArray utf8 = characters.toUtf8();
        bytes.append(utf8.constData(), std::size_t(utf8.size()));
    };
    // Start of the run not yet copied; runs are encoded whole so that surrogate pairs stay
    // together.
    qsizetype written = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        // A byte that is no UTF-8: a low surrogate that is not the second half of a pair.
        const char16_t unit = path[i].unicode();
        // U+DC83 alone gives the byte 0x83. U+1F480 is stored as D83D DC80, and its second half
        // must not be taken for the byte 0x80, hence the look at the unit before.
        if (unit >= 0xDC80 && unit <= 0xDCFF && (i == 0 || !path[i - 1].isHighSurrogate())) {
            append(QStringView(path).sliced(written, i - written));
            bytes += char(unit - 0xDC00);
            written = i + 1;
        }
    }
    append(QStringView(path).sliced(written));
    return bytes;
}

QString pathFromBytes(std::string_view bytes) {
    QString path;
    path.reserve(qsizetype(bytes.size()));
    while (!bytes.empty()) {
        if (mogu::wellFormedUtf8Length(bytes) == 0) {
            // Only bytes from 0x80 up can be ill-formed, so this lands in U+DC80 to U+DCFF, the
            // range pathBytes turns back. Taking one byte at a time lets reading resume at the
            // next well-formed character.
            path += QChar(char16_t(0xDC00 + static_cast<unsigned char>(bytes.front())));
            bytes.remove_prefix(1);
            continue;
        }
        const mogu::Character character = mogu::utf8CharacterAt(bytes);
        const char32_t code = character.code;
        if (QChar::requiresSurrogates(code)) {
            path += QChar(QChar::highSurrogate(code));
            path += QChar(QChar::lowSurrogate(code));
        } else {
            path += QChar(char16_t(code));
        }
        bytes.remove_prefix(character.length);
    }
    return path;
}

std::optional<QString> readableName(const QString& name) {
    const std::string bytes = pathBytes(name);
    if (mogu::isValidUtf8(bytes))
        return fromUtf8(bytes);
    // Code page 932 has no character it reads as U+FFFD.
    const std::string text = mogu::cp932ToUtf8(bytes);
    if (text.find("\xEF\xBF\xBD") != std::string::npos)
        return std::nullopt;
    return fromUtf8(text);
}

std::optional<QString> cp932Name(const QString& name) {
    const std::string utf8 = pathBytes(name);
    if (!mogu::isValidUtf8(utf8))
        return std::nullopt;
    const std::optional<std::string> bytes = mogu::utf8ToCp932(utf8);
    // Equal bytes, as for a plain ASCII name, would only repeat the lookup already made with the
    // name itself.
    if (!bytes || *bytes == utf8)
        return std::nullopt;
    return pathFromBytes(*bytes);
}

QString displayPath(const QString& path) {
    QStringList parts = path.split(QLatin1Char('/'));
    // Each part is judged alone, so a code page 932 folder above a UTF-8 file name still shows
    // both correctly.
    for (QString& part : parts) {
        if (std::optional<QString> readable = readableName(part))
            part = *readable;
        else
            part = fromUtf8(mogu::utf8WithReplacements(pathBytes(part)));
    }
    return parts.join(QLatin1Char('/'));
}

QString qtPath(const QString& path) { return QFile::decodeName(QByteArray::fromStdString(pathBytes(path))); }

std::optional<QString> fromQtPath(const QString& written) {
    if (written.isEmpty())
        return std::nullopt;
    QString path = written.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
    // Empty parts are skipped, so doubled and trailing slashes disappear from the result.
    for (const QString& part : written.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (!part.contains(QChar::ReplacementCharacter)) {
            path = joinPath(path, part);
            continue;
        }
        const std::optional<QStringList> entries =
            folderEntries(path.isEmpty() ? QStringLiteral(".") : path, std::numeric_limits<qint64>::max());
        if (!entries)
            return std::nullopt;
        std::optional<QString> found;
        for (const QString& entry : *entries) {
            // Entries are compared in the lossy form, the only one the given name has. Two entries
            // that differ just in their undecodable bytes can look alike here, and then neither is
            // picked.
            if (qtPath(entry) != part)
                continue;
            if (found)
                return std::nullopt;
            found = entry;
        }
        if (!found)
            return std::nullopt;
        path = joinPath(path, *found);
    }
    return path;
}

QString fileNameOf(const QString& path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }

QString folderOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // "a.mogu" gives ".", "/a.mogu" gives "/", and "games/a.mogu" gives "games".
    if (slash < 0)
        return QStringLiteral(".");
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

QString absolutePath(const QString& path) {
    // cleanPath works on the text alone: ".." removes the part before it even where that part is a
    // link. canonicalPath is the one that follows links.
    if (path.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(path);
    return QDir::cleanPath(joinPath(workingFolder(), path));
}

QString joinPath(const QString& folder, const QString& name) {
    // An absolute name ignores the folder, and an empty folder leaves the name relative.
    if (folder.isEmpty() || name.startsWith(QLatin1Char('/')))
        return name;
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QString besideWithExtension(const QString& path, const QString& extension) {
    QString name = fileNameOf(path);
    // A dot in first place belongs to the name: ".mogu" gives ".mogu.html", while "a.b.mogu" gives
    // "a.b.html".
    if (const qsizetype dot = name.lastIndexOf(QLatin1Char('.')); dot > 0)
        name.truncate(dot);
    return joinPath(folderOf(path), name + extension);
}

std::optional<struct stat> fileStatus(const QString& path) {
    const std::string bytes = pathBytes(path);
    struct stat status {};
    // c_str() would end at a NUL inside the path, and stat would then answer for a different,
    // shorter name.
    if (!isNameable(bytes) || ::stat(bytes.c_str(), &status) != 0)
        return std::nullopt;
    return status;
}

bool isFolder(const QString& path) {
    const std::optional<struct stat> status = fileStatus(path);
    return status && S_ISDIR(status->st_mode);
}

QString workingFolder() {
    // Given a null buffer, getcwd allocates one of the needed size, which the caller must free;
    // the unique_ptr does so on both outcomes.
    const std::unique_ptr<char, decltype(&std::free)> folder(::getcwd(nullptr, 0), &std::free);
    return folder ? pathFromBytes(folder.get()) : QString();
}

bool setWorkingFolder(const QString& folder) {
    const std::string bytes = pathBytes(folder);
    return isNameable(bytes) && ::chdir(bytes.c_str()) == 0;
}

QString canonicalPath(const QString& path) {
    const std::string bytes = pathBytes(path);
    if (!isNameable(bytes))
        return {};
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(bytes.c_str(), nullptr), &std::free);
    return resolved ? pathFromBytes(resolved.get()) : QString();
}

QString linkTarget(const QString& link) {
    const std::string bytes = pathBytes(link);
    std::string target(PATH_MAX, '\0');
    const ssize_t length = isNameable(bytes) ? ::readlink(bytes.c_str(), target.data(), target.size()) : -1;
    // readlink cuts a long target without an error, so a completely filled buffer may hold only
    // part of it and counts as failure.
    if (length <= 0 || std::size_t(length) >= target.size())
        return {};
    target.resize(std::size_t(length));
    return pathFromBytes(target);
}

std::optional<QStringList> folderEntries(const QString& folder, qint64 limit) {
    const std::string bytes = pathBytes(folder);
    DIR* dir = isNameable(bytes) ? ::opendir(bytes.c_str()) : nullptr;
    if (!dir)
        return std::nullopt;
    QStringList names;
    // Only names are read, no entry is looked at.
    while (names.size() < limit) {
        const dirent* entry = ::readdir(dir);
        if (!entry)
            break;
        // This view points into readdir's own storage, which the next call may overwrite, so the
        // name is converted before the loop goes on.
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names << pathFromBytes(name);
    }
    ::closedir(dir);
    return names;
}

QString makerOutputPath(const QString& programFile) {
    return pathFromBytes(mogu::makerOutputPath(pathBytes(programFile)));
}

bool canCreateFilesIn(const QString& folder) {
    const std::string path = pathBytes(folder);
    // Making an entry in a folder needs both write and search permission. AT_EACCESS asks for the
    // effective user, where access(2) would ask for the real one.
    return isNameable(path) && faccessat(AT_FDCWD, path.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

mogu::RegularFile readFile(const QString& name, std::size_t limit, const mogu::OpenCall& openFile) {
    const std::string path = pathBytes(name);
    if (!isNameable(path))
        return {};
    return mogu::readRegularFile(path, limit, openFile);
}

} // namespace ui
