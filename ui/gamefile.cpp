#include "ui/gamefile.h"

#include "settings/colours.h"
#include "settings/textnum.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <new>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace ui {

namespace {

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
        return QStringLiteral("「%1」").arg(number);
    default:
        return QStringLiteral("「%1」(%2)").arg(character, number);
    }
}

QString tooLargeReason(std::uint64_t size) {
    return QStringLiteral("ファイルが大きすぎます（%L1 バイト）。設定ファイルとして扱えるのは %L2 バイトまでです。")
        .arg(qulonglong(size))
        .arg(qulonglong(mogu::kMaxProfileBytes));
}

// Why a value or the file was refused, for the refusals that are no disk failure.
QString refusalReason(const mogu::WriteResult& result, const mogu::KeySpec* key) {
    const QString field = key ? fromCore(key->label) : QString();
    const QString bad = fromCore(result.badCharacter);
    switch (result.status) {
    case mogu::WriteStatus::Unencodable:
        return QStringLiteral("「%1」の欄に、ファイルに保存できない文字%2があります。").arg(field, describeCharacter(bad));
    case mogu::WriteStatus::ChangesEncoding:
        return QStringLiteral("「%1」の欄の文字%2をこのファイルに保存すると、ファイルのほかの文字まで別の文字として"
                              "読まれてしまうため、保存できません。")
            .arg(field, bad.isEmpty() ? QString() : describeCharacter(bad));
    case mogu::WriteStatus::TooLarge:
        return tooLargeReason(result.fileSize) + QStringLiteral("ファイルは変更されていません。");
    case mogu::WriteStatus::NotAFile:
        return QStringLiteral("保存先が装置や名前付きパイプなどで、ふつうのファイルではありません。\n"
                              "ファイルは変更されていません。");
    case mogu::WriteStatus::Busy:
        return QStringLiteral("ほかのプログラムがこのファイルに書き込み中です。しばらくしてからもう一度試してください。\n"
                              "ファイルは変更されていません。");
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
        reason = describeSystemError(written.systemError) + QStringLiteral("。\nファイルは変更されていません。");
    }
    return {written.status,
            QStringLiteral("\"%1\"を作成できませんでした。\n%2").arg(QDir::toNativeSeparators(path), reason)};
}

// Causes that share a remedy share a text.
const std::pair<int, const char*> kCauses[] = {
    {EACCES, "この場所に書き込む権限がありません"},
    {EPERM, "この場所への書き込みは許可されていません"},
    {EROFS, "読み取り専用の場所なので書き込めません"},
    {ENOSPC, "ディスクの空きが足りません"},
    {EDQUOT, "ディスクの使用量の上限を超えます"},
    {EFBIG, "ファイルが大きすぎます"},
    {EIO, "ディスクの読み書きでエラーが起きました"},
    {ENAMETOOLONG, "ファイルの場所を表す名前が長すぎます"},
    {ENOENT, "保存先のフォルダが見つかりません"},
    {ENOTDIR, "保存先のフォルダの途中に、フォルダではないファイルがあります"},
    {EISDIR, "同じ名前のフォルダがあります"},
    {EEXIST, "同じ名前のファイルがすでにあります"},
    {ELOOP, "シンボリックリンクが多すぎるか、輪になっています"},
    {EMFILE, "開いているファイルが多すぎます"},
    {ENFILE, "開いているファイルが多すぎます"},
    {ETXTBSY, "ファイルがほかのプログラムに使われています"},
    {EBUSY, "ファイルかフォルダがほかのプログラムに使われています"},
    {ENOMEM, "メモリが足りません"},
    {EINTR, "書き込みが途中で中断されました"},
    {EAGAIN, "今は書き込めません。しばらくしてからもう一度試してください"},
    {ESTALE, "ネットワーク上のファイルが使えなくなりました"},
    {ENXIO, "保存先の装置が見つかりません"},
    {ENODEV, "保存先の装置が見つかりません"},
    {EXDEV, "別のディスクをまたいで置き換えることはできません"},
    {EINVAL, "この場所では使えないファイル名です"},
};

} // namespace

GameFile GameFile::open(const QString& path) {
    GameFile file;
    try {
        mogu::RegularFile read = readFile(path, mogu::kMaxProfileBytes);
        file.error_ = read.error;
        file.size_ = read.size;
        switch (read.state) {
        case mogu::RegularFile::State::Read:
            file.profile_ = mogu::Profile(std::move(read.bytes));
            file.state_ = isGameMarker(file.read("mogu")) ? State::Read : State::NotAGame;
            break;
        case mogu::RegularFile::State::Missing:
            file.state_ = State::Missing;
            break;
        case mogu::RegularFile::State::NotAFile:
            file.state_ = State::NotAFile;
            break;
        case mogu::RegularFile::State::TooLarge:
            file.state_ = State::TooLarge;
            break;
        case mogu::RegularFile::State::Failed:
            file.state_ = State::Unreadable;
            break;
        }
    } catch (const std::bad_alloc&) {
        file = GameFile();
        file.state_ = State::Unreadable;
        file.error_ = ENOMEM;
    }
    return file;
}

QString GameFile::reason() const {
    switch (state_) {
    case State::Read:
        return {};
    case State::Missing:
        return QStringLiteral("ファイルが見つかりません。");
    case State::NotAGame:
        return QStringLiteral("ポコリンのiniファイルではありません。");
    case State::TooLarge:
        return tooLargeReason(size_);
    case State::NotAFile:
        return QStringLiteral("フォルダや装置などで、ふつうのファイルではありません。");
    case State::Unreadable:
        if (error_ == EACCES || error_ == EPERM)
            return QStringLiteral("このファイルを読む権限がありません。");
        return QStringLiteral("ファイルを読み込めませんでした（エラー番号 %1）。").arg(error_);
    }
    return {};
}

QString GameFile::read(const mogu::KeySpec& key) const {
    return fromCore(profile_.read(mogu::kSection, key.key, key.launcherDefault));
}

QString GameFile::readForMaker(const mogu::KeySpec& key) const {
    return fromCore(profile_.read(mogu::kSection, key.key, key.makerDefault));
}

QString GameFile::read(const QString& section, const QString& key, const QString& fallback) const {
    return fromCore(profile_.read(toCore(section), toCore(key), toCore(fallback)));
}

QString GameFile::readEntry(const QString& file, const QString& section, const QString& key,
                            const QString& fallback) {
    return fromCore(mogu::readProfileString(toCorePath(file), toCore(section), toCore(key), toCore(fallback)));
}

GameFileBatch::GameFileBatch(QString path) : path_(std::move(path)), batch_(toCorePath(path_)) {}

SaveResult GameFileBatch::begin(bool makeFolder) {
    if (makeFolder) {
        const QString folder = QFileInfo(path_).path();
        std::error_code error;
        std::filesystem::create_directories(toCorePath(folder), error);
        if (error) {
            const mogu::WriteResult failed{mogu::WriteStatus::IoError, "cannot create the folder " + toCore(folder), {},
                                           error.value()};
            return saveResult(path_, failed, nullptr);
        }
    }
    return saveResult(path_, batch_.begin(), nullptr);
}

SaveResult GameFileBatch::put(const QString& section, const QString& key, const QString& value) {
    const std::string name = toCore(key);
    return saveResult(path_, batch_.put(toCore(section), name, toCore(value)), mogu::findKey(name));
}

SaveResult GameFileBatch::commit() { return saveResult(path_, batch_.commit(), nullptr); }

SaveResult GameFileBatch::replace(std::string_view contents) {
    return saveResult(path_, batch_.replace(contents), nullptr);
}

SaveResult GameFileBatch::writeEntry(const QString& path, const QString& section, const QString& key,
                                     const QString& value) {
    const std::string name = toCore(key);
    return saveResult(path, mogu::writeProfileString(toCorePath(path), toCore(section), name, toCore(value)),
                      mogu::findKey(name));
}

QString describeSystemError(int error) {
    for (const auto& [code, cause] : kCauses) {
        if (code == error)
            return QString::fromUtf8(cause);
    }
    if (error == 0)
        return QStringLiteral("書き込みでエラーが起きました");
    return QStringLiteral("書き込みでエラーが起きました（エラー番号 %1）").arg(error);
}

bool isGameMarker(const QString& text) { return mogu::isGameMarker(toCore(text)); }

std::optional<std::uint32_t> colourFromCode(const QString& code) { return mogu::colourFromCode(toCore(code)); }

std::optional<double> holeCoordinate(const QString& text) { return mogu::holeCoordinate(toCore(text)); }

int moleInterval(const QString& msp) { return mogu::moleInterval(toCore(msp)); }

double lenientNumber(const QString& text) { return mogu::lenientNumber(toCore(text)); }

std::optional<double> strictNumber(const QString& text) { return mogu::strictNumber(toCore(text)); }

QString numberToText(double value) { return fromCore(mogu::numberToText(value)); }

// Texts cross as UTF-8, file names in the local encoding the file system knows them by.
QString fromCore(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

std::string toCore(const QString& text) { return text.toStdString(); }

std::string toCorePath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString makerOutputPath(const QString& programFile) {
    return QFile::decodeName(QByteArray::fromStdString(mogu::makerOutputPath(toCorePath(programFile))));
}

bool canCreateFilesIn(const QString& folder) {
    return faccessat(AT_FDCWD, toCorePath(folder).c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

mogu::RegularFile readFile(const QString& name, std::size_t limit, const mogu::OpenCall& openFile) {
    return mogu::readRegularFile(toCorePath(name), limit, openFile);
}

} // namespace ui
