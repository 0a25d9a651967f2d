#pragma once
// The one door between Qt's texts and the settings core: game files opened,
// read and written by QString, the key table's reading rules over QString,
// and the only place where a QString becomes bytes or a path, and back. The
// core speaks UTF-8 for texts and bytes for paths. Qt Core only, so the
// launcher's round can use it without widgets.
//
// A path is bytes, whatever they are: names made on Windows often arrive in
// code page 932. A QString path holds any bytes losslessly: what is UTF-8
// reads as its characters, every other byte as a lone surrogate U+DC80 to
// U+DCFF. Qt's own file classes would re-encode such a path lossily, so every
// file system call of the programs goes through the functions below.
#include "rules/game.h"
#include "settings/keys.h"
#include "settings/profilefile.h"
#include "settings/regularfile.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace ui {

// A game settings file as read once: what it is, and its entries by the rules
// the launcher reads them by.
class GameFile {
public:
    // Opens, judges and reads the file at `path` once, within the settings
    // file's size limit, under the shared lock that keeps a writer's rewrite
    // from being read half done (mogu::readProfileFile); the reads that
    // follow all see that one reading.
    static GameFile open(const QString& path);
    // The same for what the bounded reader found of a file.
    static GameFile fromFile(mogu::RegularFile read);
    // A game whose entries are given, by entry of mogu::kKeys, as UTF-8 (a
    // page the kit wrote carries them so): read as a file holding them all.
    static GameFile fromEntries(const std::array<std::string, mogu::kKeys.size()>& entries);

    // How the bounded reader found the file; a file it read (Read) is a game
    // or not by its mogu entry.
    mogu::RegularFile::State fileState() const { return fileState_; }
    bool isGame() const { return game_; }
    // Why the file is no game, as one or two Japanese sentences; "" for a game.
    QString reason() const;

    // An entry of section data, or its launcher default when it is missing
    // (every entry of a file that could not be read is missing).
    QString read(mogu::KnownKey key) const { return read(*key); }
    QString read(const mogu::KeySpec& key) const;
    // The same entry as the maker starts its field with: its maker default
    // when it is missing, by the same rules otherwise.
    QString readForMaker(const mogu::KeySpec& key) const;
    // Every entry as read(), for the rules of a game (rules/game.h).
    mogu::GameEntries entries() const;

private:
    mogu::RegularFile::State fileState_ = mogu::RegularFile::State::Missing;
    bool game_ = false;      // read, and its mogu entry a number other than 0
    int error_ = 0;          // errno for Failed
    std::uint64_t size_ = 0; // for TooLarge
    mogu::Profile profile_;
    std::optional<std::array<std::string, mogu::kKeys.size()>> entries_; // given instead of a file
};

// A web page's name (".html", ".htm"), which the programs open as the page of
// a game, by the kit's export; every other name is a settings file.
bool isPageName(const QString& path);

// How a write ended, with the message to show when it failed: the file's
// name, then the cause, and when the cause is the disk that the file was
// left as it was.
struct SaveResult {
    mogu::WriteStatus status = mogu::WriteStatus::Ok;
    QString message; // "" on success
    explicit operator bool() const { return status == mogu::WriteStatus::Ok; }
};

// Several entries written into one settings file that land together: begin()
// reads the file, put() edits it in memory, commit() replaces it once. Until
// then, and whatever fails, the file is untouched.
class GameFileBatch {
public:
    explicit GameFileBatch(QString path);

    // `makeFolder`: the file's folder is made first when it is missing.
    SaveResult begin(bool makeFolder = false);
    // The same, the file then holding only what is put (its old lines gone).
    SaveResult beginAfresh();
    // A refused value is named by its field in the maker when `key` is one of
    // the table's entries.
    SaveResult put(const QString& section, const QString& key, const QString& value);
    SaveResult commit();
    // Without begin(), put() or commit(): the file becomes `contents` whole,
    // whatever it held.
    SaveResult replace(std::string_view contents);

private:
    QString path_;
    mogu::ProfileBatch batch_;
};

// One Japanese sentence, without its closing "。", for the errno behind a
// failed save: each cause a file write, a folder's creation or a rename can
// meet has its own, anything else (0 included) a general one with its number.
QString describeSystemError(int error);

// The colour of a code (settings/colours.h) over QString.
std::optional<std::uint32_t> colourFromCode(const QString& code);

// The crossings themselves, for the texts of the settings tables (names,
// labels, defaults, colour codes) and for core interfaces without a door of
// their own here: a text as UTF-8 and back.
QString fromUtf8(std::string_view text);
std::string toUtf8(const QString& text);

// A path as its bytes and back, losslessly both ways for any bytes.
std::string pathBytes(const QString& path);
QString pathFromBytes(std::string_view bytes);

// A name as it reads: its bytes as UTF-8, else as code page 932; nothing when
// they are neither. Never a name to open.
std::optional<QString> readableName(const QString& name);
// `name` as code page 932 bytes, the way a game made on Windows writes it
// into its folder, when that differs from its UTF-8 and the code page holds
// every character of it.
std::optional<QString> cp932Name(const QString& name);
// A path for a message: each part between slashes as it reads, else as UTF-8
// with U+FFFD for what is no character.
QString displayPath(const QString& path);

// A path as Qt's file classes and its open dialog write it, which is lossy
// (U+FFFD for every byte that is not UTF-8): only for handing to Qt's widgets.
QString qtPath(const QString& path);
// The path that a name Qt's open dialog gave stands for, found part by part:
// a part written without U+FFFD is its own UTF-8 (a typed name need not
// exist); a part with it stands for the one entry of its folder that Qt
// writes so. Nothing when no entry or several entries are written so.
std::optional<QString> fromQtPath(const QString& written);

// Paths as text, touching no file: the last part, the folder (without its
// last "/", "/" for the root), a relative path made absolute against the
// working folder and cleaned, and a name in a folder.
QString fileNameOf(const QString& path);
QString folderOf(const QString& path);
QString absolutePath(const QString& path);
QString joinPath(const QString& folder, const QString& name);

// The file system through the door. Nothing, false or "" where the call fails.
std::optional<struct stat> fileStatus(const QString& path); // stat(2): links followed
bool isFolder(const QString& path);
QString workingFolder();
// Makes `folder` the working folder; relative picture and sound names are
// looked up there.
bool setWorkingFolder(const QString& folder);
// The path with every link resolved (realpath(3)); "" when it does not exist.
QString canonicalPath(const QString& path);
// What a symbolic link holds (readlink(2)).
QString linkTarget(const QString& link);
// The names in `folder`, "." and ".." left out, at most `limit` of them.
std::optional<QStringList> folderEntries(const QString& folder, qint64 limit);

// The maker's output file for a program at `programFile` (mogu::makerOutputPath).
QString makerOutputPath(const QString& programFile);

// Whether the effective user, whom a write runs as, may make files in `folder`.
bool canCreateFilesIn(const QString& folder);

// The regular file at `path`, read within `limit` (mogu::readRegularFile).
mogu::RegularFile readFile(const QString& path, std::size_t limit, const mogu::OpenCall& openFile = {});

} // namespace ui
