/*
 * Reads a game, from a file or from ready entries, into a GameFile that answers by key, and writes
 * values back through a GameFileBatch. Reading goes from open() to fromFile(), which keeps the
 * read's state, error and size so that reason() can word a refusal later. For writing, begin() or
 * beginAfresh() starts the batch, put() hands it values and commit() ends it. The result of each
 * step passes through saveResult(), which turns a failure into text for the user. Text crosses to
 * the mogu functions as UTF-8, paths as their bytes.
 */
#include "ui/gamefile.h"

#include "settings/colours.h"
#include "settings/messages.h"

#include <QLocale>
#include <cerrno>
#include <filesystem>
#include <new>
#include <system_error>
#include <utility>

namespace ui {

namespace {

// The refusal of a write to a path that names no file.
mogu::WriteResult unnameable() { return {mogu::WriteStatus::IoError, {}, EINVAL}; }

namespace messages = mogu::messages;

// 「😀」(U+1F600): the character and its code; only the code, 「U+202E」, for
// a control or format character, which would not show or would turn the rest
// of the line around.
QString describeCharacter(const QString& character) {
    // UCS-4 joins a surrogate pair into one code. An empty string counts as code 0, a control
    // character, and so shows as U+0000.
    const QList<uint> codes = character.toUcs4();
    const uint code = codes.isEmpty() ? 0 : codes.first();
    // Padded to at least four digits: 9 becomes U+0009, while 1F600 keeps its five.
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
    // Without a key the field's name is left blank; put() is the one caller that passes a key.
    const QString field = key ? fromUtf8(key->label) : QString();
    const QString bad = fromUtf8(result.badCharacter);
    const QString unchanged = fromUtf8(messages::kFileUnchanged);
    switch (result.status) {
    case mogu::WriteStatus::Unencodable:
        return fromUtf8(messages::kUnencodable).arg(field, describeCharacter(bad));
    case mogu::WriteStatus::ChangesEncoding:
        // This refusal can come without a culprit character; describing an empty one would print
        // U+0000.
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
    // Success gives a default SaveResult, with no message.
    if (written)
        return {};
    QString reason;
    // Only IoError carries a system error number to explain; the other failures are worded by
    // their status.
    if (written.status != mogu::WriteStatus::IoError) {
        reason = refusalReason(written, key);
    } else {
        reason = fromUtf8(messages::kSystemRefusal).arg(describeSystemError(written.systemError)) + u'\n'
                 + fromUtf8(messages::kFileUnchanged);
    }
    // Both values go into one arg() call, so a "%1" or "%2" inside the path is not taken for a
    // placeholder.
    return {written.status, fromUtf8(messages::kNotCreated).arg(displayPath(path), reason)};
}

} // namespace

// A path that cannot be named is not read at all; a default RegularFile goes on in its place.
// Running out of memory, in reading or in parsing, becomes a Failed state with ENOMEM instead of
// an exception, and reason() then reports that number.
GameFile GameFile::open(const QString& path) {
    try {
        const std::string bytes = pathBytes(path);
        return fromFile(isNameable(bytes) ? mogu::readProfileFile(bytes) : mogu::RegularFile{});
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
        // The marker is looked up in the profile just parsed, so profile_ has to be set first. For
        // any other state game_ is not set here.
        file.game_ = mogu::isGameMarker(toUtf8(file.read("mogu")));
    }
    return file;
}

// Empty for a file that was read and is a game. One that was read but lacks the marker is refused
// as no game; the other states say why reading failed.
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
        // EWOULDBLOCK is reported as a busy file, not as an unreadable one with a number.
        if (error_ == EWOULDBLOCK)
            return fromUtf8(messages::kFileBusy);
        return fromUtf8(messages::kUnreadable).arg(error_);
    }
    return {};
}

GameFile GameFile::fromEntries(const mogu::GameEntries& entries) {
    GameFile file;
    // Counts as read, so that reason() judges these entries by the marker alone.
    file.fileState_ = mogu::RegularFile::State::Read;
    file.entries_ = entries;
    file.game_ = mogu::isGame(entries);
    return file;
}

// Entries, when present, take the place of the profile, and no default is applied to them. From a
// file, a missing key gives the launcher's default.
QString GameFile::read(const mogu::KeySpec& key) const {
    if (entries_)
        return fromUtf8((*entries_)[key]);
    return fromUtf8(profile_.read(mogu::kSection, key.key, key.launcherDefault));
}

// Differs from read() only for a file, where a missing key gives the maker's default.
QString GameFile::readForMaker(const mogu::KeySpec& key) const {
    if (entries_)
        return read(key);
    return fromUtf8(profile_.read(mogu::kSection, key.key, key.makerDefault));
}

// Goes through read(), so for a file the launcher's defaults are filled in for missing keys.
mogu::GameEntries GameFile::entries() const {
    mogu::GameEntries entries;
    for (const mogu::KeySpec& key : mogu::kKeys)
        entries[key] = toUtf8(read(key));
    return entries;
}

// Only the last part of the path counts, in any case: "a/Page.HTM" is a page, "x.html/game.ini" is
// not.
bool isPageName(const QString& path) {
    const QString name = fileNameOf(path);
    return name.endsWith(QLatin1String(".html"), Qt::CaseInsensitive)
        || name.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive);
}

// batch_ is built from path_, not from the parameter, which has been moved from by then; path_
// must therefore stay declared before batch_.
GameFileBatch::GameFileBatch(QString path) : path_(std::move(path)), batch_(pathBytes(path_)) {}

SaveResult GameFileBatch::begin(bool makeFolder) {
    // Checked before any folder is made, so a bad name leaves nothing behind on disk.
    if (!isNameable(pathBytes(path_)))
        return saveResult(path_, unnameable(), nullptr);
    if (makeFolder) {
        const QString folder = folderOf(path_);
        std::error_code error;
        // Folders that already exist are no error. The error_code overload reports a failure as a
        // number, which saveResult() words like any other disk failure.
        std::filesystem::create_directories(pathBytes(folder), error);
        if (error) {
            return saveResult(path_, {mogu::WriteStatus::IoError, {}, error.value()}, nullptr);
        }
    }
    return saveResult(path_, batch_.begin(), nullptr);
}

SaveResult GameFileBatch::put(const QString& section, const QString& key, const QString& value) {
    const std::string name = toUtf8(key);
    // findKey() supplies the entry whose label a refusal of this value shows.
    return saveResult(path_, batch_.put(toUtf8(section), name, toUtf8(value)), mogu::findKey(name));
}

SaveResult GameFileBatch::commit() { return saveResult(path_, batch_.commit(), nullptr); }

SaveResult GameFileBatch::beginAfresh() {
    if (!isNameable(pathBytes(path_)))
        return saveResult(path_, unnameable(), nullptr);
    return saveResult(path_, batch_.begin(true), nullptr);
}

SaveResult GameFileBatch::replace(std::string_view contents) {
    // Checks the name itself instead of relying on an earlier begin to have refused it.
    if (!isNameable(pathBytes(path_)))
        return saveResult(path_, unnameable(), nullptr);
    return saveResult(path_, batch_.replace(contents), nullptr);
}

// The table is searched first, so a listed code gets its own wording. Of the rest, 0 means no
// number is known and gives the general text; others show their number.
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


} // namespace ui
