#pragma once
// The game file by QString: opened, judged and read once by the launcher's
// rules, written in one go, and how a write ended in words for the author.
// It stands on the door of texts and paths as bytes (ui/paths.h). Qt Core
// only, so the launcher's round can use it without widgets.
#include "rules/game.h"
#include "settings/keys.h"
#include "settings/profilefile.h"
#include "settings/regularfile.h"
#include "ui/paths.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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
    static GameFile fromEntries(const mogu::GameEntries& entries);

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
    std::optional<mogu::GameEntries> entries_; // given instead of a file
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

} // namespace ui
