#pragma once
// The one door between Qt's texts and the settings core's bytes: a text as
// UTF-8, a path as its bytes, and every file system call of the programs.
// The core speaks UTF-8 for texts and bytes for paths. Qt Core only.
//
// A path is bytes, whatever they are: names made on Windows often arrive in
// code page 932. A QString path holds any bytes losslessly: what is UTF-8
// reads as its characters, every other byte as a lone surrogate U+DC80 to
// U+DCFF. Qt's own file classes would re-encode such a path lossily, so every
// file system call of the programs goes through the functions below.
#include "settings/regularfile.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace ui {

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
// The path beside `path` under its name with `extension` (".html") for its
// own: "games/a.mogu" gives "games/a.html", a name without one gains it.
QString besideWithExtension(const QString& path, const QString& extension);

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

// Whether a path's bytes can name a file: a NUL ends a name for the system,
// so a path holding one names none.
bool isNameable(std::string_view bytes);

} // namespace ui
