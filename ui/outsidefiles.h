#pragma once
// The door for the files a game names (its pictures and its hit sound): each
// name is looked up the way a settings file made on Windows writes it, and
// the file found is read by the one bounded reader, within a limit for its
// kind. A door lasts for one load of a game, so every folder that load looks
// into is listed at most once, and what the load may spend on listings is
// bounded however its names and folders are made.
#include "settings/regularfile.h"

#include <QHash>
#include <QString>
#include <map>
#include <string>
#include <sys/types.h>
#include <utility>

namespace ui {

// What one door may spend on looking names up.
struct LookupBudget {
    int levels = 32;          // parts of one name that may be looked up without regard to case
    int listings = 16;        // folders listed
    qint64 entries = 250'000; // folder entries read over all those listings
};

class OutsideFiles {
public:
    explicit OutsideFiles(mogu::OpenCall openFile = {}, LookupBudget budget = {});

    // A relative `name` is looked up in `folder` (the working folder when
    // ""), which is taken as it is. When `name` does not exist as written,
    // backslashes are read as separators, and each part that is not found as
    // written (its UTF-8) is looked for as its code page 932 bytes, then
    // matched without regard to letter case in a listing of its folder, whose
    // entries read as UTF-8 or code page 932 (ui::readableName). Returns the
    // path to open (`name` as written when nothing better exists or the
    // budget is spent).
    QString resolve(const QString& name, const QString& folder = {});

    // Gives the file of `name` (as a game names it, matched exactly): reads of
    // that name find `bytes` and touch no file. A page carries its game's
    // pictures and sound so.
    void provide(const QString& name, std::string bytes);

    // The regular file `name` resolves to, read within `limit` bytes.
    mogu::RegularFile read(const QString& name, std::size_t limit, const QString& folder = {});
    // The same, with the path it was read from.
    struct Found {
        QString path;
        mogu::RegularFile file;
    };
    Found find(const QString& name, std::size_t limit, const QString& folder = {});

    // Folders listed so far, and entries read from them.
    int listings() const { return listed_; }
    qint64 entriesRead() const { return entriesRead_; }

private:
    // A folder's entries by their case-folded readable names; a name several
    // entries fold to maps to the first of them, those whose bytes are UTF-8
    // first, then in code-point order.
    struct Entry {
        QString name;
        bool utf8 = false;
    };
    using Listing = QHash<QString, Entry>;
    const Listing* listing(const QString& folder);

    mogu::OpenCall openFile_;
    QHash<QString, std::string> provided_;
    LookupBudget budget_;
    std::map<std::pair<dev_t, ino_t>, Listing> listings_; // by the folder's identity, whatever path led to it
    int listed_ = 0;
    qint64 entriesRead_ = 0;
};

} // namespace ui
