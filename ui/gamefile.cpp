#include "ui/gamefile.h"

#include "rules/board.h"
#include "settings/codepage.h"
#include "settings/colours.h"
#include "settings/messages.h"
#include "settings/textnum.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <memory>
#include <new>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace ui {

namespace {

// A NUL ends a name for the system, so a path holding one names no file.
bool nameable(const std::string& path) { return path.find('\0') == std::string::npos; }

// The refusal of a write to such a path.
mogu::WriteResult unnameable() { return {mogu::WriteStatus::IoError, {}, EINVAL}; }

namespace messages = mogu::messages;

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
        return fromUtf8(messages::kShownCode).arg(number);
    default:
        return fromUtf8(messages::kShownCharacter).arg(character, number);
    }
}

QString tooLargeReason(std::uint64_t size) {
    const QLocale locale;
    return fromUtf8(messages::kFileTooLarge)
        .arg(locale.toString(qulonglong(size)), locale.toString(qulonglong(mogu::kMaxProfileBytes)));
}

// Why a value or the file was refused, for the refusals that are no disk failure.
QString refusalReason(const mogu::WriteResult& result, const mogu::KeySpec* key) {
    const QString field = key ? fromUtf8(key->label) : QString();
    const QString bad = fromUtf8(result.badCharacter);
    const QString unchanged = fromUtf8(messages::kFileUnchanged);
    switch (result.status) {
    case mogu::WriteStatus::Unencodable:
        return fromUtf8(messages::kUnencodable).arg(field, describeCharacter(bad));
    case mogu::WriteStatus::ChangesEncoding:
        return fromUtf8(messages::kChangesEncoding).arg(field, bad.isEmpty() ? QString() : describeCharacter(bad));
    case mogu::WriteStatus::TooLarge:
        return tooLargeReason(result.fileSize) + unchanged;
    case mogu::WriteStatus::NotAFile:
        return fromUtf8(messages::kSaveNotAFile) + u'\n' + unchanged;
    case mogu::WriteStatus::ReadOnly:
        return fromUtf8(messages::kSaveReadOnly) + u'\n' + unchanged;
    case mogu::WriteStatus::Busy:
        return fromUtf8(messages::kFileBusy) + u'\n' + unchanged;
    default:
        return {};
    }
}

// The outcome of a write into the file at `path`; `key`: the entry being
// written, when a refusal is about its value.
SaveResult saveResult(const QString& path, const mogu::WriteResult& written, const mogu::KeySpec* key) {
    if (written)
        return {};
    QString reason;
    if (written.status != mogu::WriteStatus::IoError) {
        reason = refusalReason(written, key);
    } else {
        reason = fromUtf8(messages::kSystemRefusal).arg(describeSystemError(written.systemError)) + u'\n'
                 + fromUtf8(messages::kFileUnchanged);
    }
    return {written.status, fromUtf8(messages::kNotCreated).arg(displayPath(path), reason)};
}

} // namespace

GameFile GameFile::open(const QString& path) {
    try {
        const std::string bytes = pathBytes(path);
        return fromFile(nameable(bytes) ? mogu::readProfileFile(bytes) : mogu::RegularFile{});
    } catch (const std::bad_alloc&) {
        mogu::RegularFile failed;
        failed.state = mogu::RegularFile::State::Failed;
        failed.error = ENOMEM;
        return fromFile(std::move(failed));
    }
}

GameFile GameFile::fromFile(mogu::RegularFile read) {
    GameFile file;
    file.fileState_ = read.state;
    file.error_ = read.error;
    file.size_ = read.size;
    if (read.state == mogu::RegularFile::State::Read) {
        file.profile_ = mogu::Profile(std::move(read.bytes));
        file.game_ = mogu::isGameMarker(toUtf8(file.read("mogu")));
    }
    return file;
}

QString GameFile::reason() const {
    switch (fileState_) {
    case mogu::RegularFile::State::Read:
        return game_ ? QString() : fromUtf8(messages::kNotAGame);
    case mogu::RegularFile::State::Missing:
        return fromUtf8(messages::kFileMissing);
    case mogu::RegularFile::State::TooLarge:
        return tooLargeReason(size_);
    case mogu::RegularFile::State::NotAFile:
        return fromUtf8(messages::kNotARegularFile);
    case mogu::RegularFile::State::Failed:
        if (error_ == EACCES || error_ == EPERM)
            return fromUtf8(messages::kNoReadPermission);
        if (error_ == EWOULDBLOCK)
            return fromUtf8(messages::kFileBusy);
        return fromUtf8(messages::kUnreadable).arg(error_);
    }
    return {};
}

GameFile GameFile::fromEntries(const std::array<std::string, mogu::kKeys.size()>& entries) {
    GameFile file;
    file.fileState_ = mogu::RegularFile::State::Read;
    file.entries_ = entries;
    file.game_ = mogu::isGameMarker(entries[mogu::GameEntries::indexOf(*mogu::KnownKey("mogu"))]);
    return file;
}

QString GameFile::read(const mogu::KeySpec& key) const {
    if (entries_)
        return fromUtf8((*entries_)[std::size_t(&key - mogu::kKeys.data())]);
    return fromUtf8(profile_.read(mogu::kSection, key.key, key.launcherDefault));
}

QString GameFile::readForMaker(const mogu::KeySpec& key) const {
    if (entries_)
        return read(key);
    return fromUtf8(profile_.read(mogu::kSection, key.key, key.makerDefault));
}

mogu::GameEntries GameFile::entries() const {
    mogu::GameEntries entries;
    for (const mogu::KeySpec& key : mogu::kKeys)
        entries.texts[mogu::GameEntries::indexOf(key)] = toUtf8(read(key));
    return entries;
}

bool isPageName(const QString& path) {
    const QString name = fileNameOf(path);
    return name.endsWith(QLatin1String(".html"), Qt::CaseInsensitive)
        || name.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive);
}

GameFileBatch::GameFileBatch(QString path) : path_(std::move(path)), batch_(pathBytes(path_)) {}

SaveResult GameFileBatch::begin(bool makeFolder) {
    if (!nameable(pathBytes(path_)))
        return saveResult(path_, unnameable(), nullptr);
    if (makeFolder) {
        const QString folder = folderOf(path_);
        std::error_code error;
        std::filesystem::create_directories(pathBytes(folder), error);
        if (error) {
            return saveResult(path_, {mogu::WriteStatus::IoError, {}, error.value()}, nullptr);
        }
    }
    return saveResult(path_, batch_.begin(), nullptr);
}

SaveResult GameFileBatch::put(const QString& section, const QString& key, const QString& value) {
    const std::string name = toUtf8(key);
    return saveResult(path_, batch_.put(toUtf8(section), name, toUtf8(value)), mogu::findKey(name));
}

SaveResult GameFileBatch::commit() { return saveResult(path_, batch_.commit(), nullptr); }

SaveResult GameFileBatch::beginAfresh() {
    if (!nameable(pathBytes(path_)))
        return saveResult(path_, unnameable(), nullptr);
    return saveResult(path_, batch_.begin(true), nullptr);
}

SaveResult GameFileBatch::replace(std::string_view contents) {
    if (!nameable(pathBytes(path_)))
        return saveResult(path_, unnameable(), nullptr);
    return saveResult(path_, batch_.replace(contents), nullptr);
}

QString describeSystemError(int error) {
    for (const auto& [code, cause] : messages::kWriteErrors) {
        if (code == error)
            return fromUtf8(cause);
    }
    if (error == 0)
        return fromUtf8(messages::kWriteError);
    return fromUtf8(messages::kWriteErrorNumber).arg(error);
}

std::optional<std::uint32_t> colourFromCode(const QString& code) { return mogu::colourFromCode(toUtf8(code)); }


QString fromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

std::string toUtf8(const QString& text) { return text.toStdString(); }

std::string pathBytes(const QString& path) {
    std::string bytes;
    auto append = [&bytes](QStringView characters) {
        const QByteArray utf8 = characters.toUtf8();
        bytes.append(utf8.constData(), std::size_t(utf8.size()));
    };
    qsizetype written = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        // A byte that is no UTF-8: a low surrogate that is not the second half of a pair.
        const char16_t unit = path[i].unicode();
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
    if (!bytes || *bytes == utf8)
        return std::nullopt;
    return pathFromBytes(*bytes);
}

QString displayPath(const QString& path) {
    QStringList parts = path.split(QLatin1Char('/'));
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
    if (slash < 0)
        return QStringLiteral(".");
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

QString absolutePath(const QString& path) {
    if (path.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(path);
    return QDir::cleanPath(joinPath(workingFolder(), path));
}

QString joinPath(const QString& folder, const QString& name) {
    if (folder.isEmpty() || name.startsWith(QLatin1Char('/')))
        return name;
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

std::optional<struct stat> fileStatus(const QString& path) {
    const std::string bytes = pathBytes(path);
    struct stat status {};
    if (!nameable(bytes) || ::stat(bytes.c_str(), &status) != 0)
        return std::nullopt;
    return status;
}

bool isFolder(const QString& path) {
    const std::optional<struct stat> status = fileStatus(path);
    return status && S_ISDIR(status->st_mode);
}

QString workingFolder() {
    const std::unique_ptr<char, decltype(&std::free)> folder(::getcwd(nullptr, 0), &std::free);
    return folder ? pathFromBytes(folder.get()) : QString();
}

bool setWorkingFolder(const QString& folder) {
    const std::string bytes = pathBytes(folder);
    return nameable(bytes) && ::chdir(bytes.c_str()) == 0;
}

QString canonicalPath(const QString& path) {
    const std::string bytes = pathBytes(path);
    if (!nameable(bytes))
        return {};
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(bytes.c_str(), nullptr), &std::free);
    return resolved ? pathFromBytes(resolved.get()) : QString();
}

QString linkTarget(const QString& link) {
    const std::string bytes = pathBytes(link);
    std::string target(PATH_MAX, '\0');
    const ssize_t length = nameable(bytes) ? ::readlink(bytes.c_str(), target.data(), target.size()) : -1;
    if (length <= 0 || std::size_t(length) >= target.size())
        return {};
    target.resize(std::size_t(length));
    return pathFromBytes(target);
}

std::optional<QStringList> folderEntries(const QString& folder, qint64 limit) {
    const std::string bytes = pathBytes(folder);
    DIR* dir = nameable(bytes) ? ::opendir(bytes.c_str()) : nullptr;
    if (!dir)
        return std::nullopt;
    QStringList names;
    // Only names are read, no entry is looked at.
    while (names.size() < limit) {
        const dirent* entry = ::readdir(dir);
        if (!entry)
            break;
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
    return nameable(path) && faccessat(AT_FDCWD, path.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

mogu::RegularFile readFile(const QString& name, std::size_t limit, const mogu::OpenCall& openFile) {
    const std::string path = pathBytes(name);
    if (!nameable(path))
        return {};
    return mogu::readRegularFile(path, limit, openFile);
}

} // namespace ui
