#pragma once
// Whole-file bytes, folder listings and file modes, as the tests set up and
// inspect the files around the code under test. Qt Core only, so the
// benchmarks and fuzzers can use it too.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace support {

// Empty when the file cannot be read.
inline QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// False unless every byte was written.
inline bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every entry of the folder by name, hidden ones included, so a test sees any
// temporary file left behind.
inline QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The permission bits exactly as given, which QFile::setPermissions cannot
// set for other users or the special bits.
inline bool setMode(const QString& path, mode_t mode) { return chmod(QFile::encodeName(path).constData(), mode) == 0; }

// The same for paths given as their bytes, which QFile would re-encode: names
// made on Windows, in code page 932, included.
namespace raw {

inline QByteArray read(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    QByteArray bytes;
    char buffer[65536];
    for (ssize_t got = 0; fd >= 0 && (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, got);
    if (fd >= 0)
        ::close(fd);
    return bytes;
}

inline bool write(const QByteArray& path, const QByteArray& bytes) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, bytes.constData(), std::size_t(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && written;
}

inline bool makeFolder(const QByteArray& path) { return ::mkdir(path.constData(), 0755) == 0; }

// Every entry of the folder, in byte order.
inline QByteArrayList entries(const QByteArray& folder) {
    QByteArrayList names;
    if (DIR* dir = ::opendir(folder.constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray name = entry->d_name;
            if (name != "." && name != "..")
                names << name;
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace raw

// The working folder as it was when this was made, put back by restore()
// and when this goes: loading a game moves it to the game's folder.
class WorkingFolder {
public:
    WorkingFolder() = default;
    ~WorkingFolder() { restore(); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    const QString& start() const { return start_; }
    bool restore() const { return QDir::setCurrent(start_); }

private:
    const QString start_ = QDir::currentPath();
};

// A scratch folder removed whole when it goes, whatever its entries are
// called: QTemporaryDir cannot remove a name that is not UTF-8.
class ScratchFolder {
public:
    ScratchFolder() = default;
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(bytes().toStdString(), ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool isValid() const { return dir_.isValid(); }
    // Empty again; false when that failed.
    bool clear() const {
        std::error_code error;
        std::filesystem::remove_all(bytes().toStdString(), error);
        return !error && std::filesystem::create_directory(bytes().toStdString(), error);
    }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }
    QByteArray bytes() const { return QFile::encodeName(dir_.path()); }

private:
    QTemporaryDir dir_;
};

} // namespace support
