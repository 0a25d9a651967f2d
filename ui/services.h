#pragma once
// The side effects the windows depend on, behind small interfaces. Production
// code gets the Qt-backed ones from qtservices.h; tests pass recording doubles.
#include <QString>
#include <optional>

class QWidget;

namespace ui {

class OutsideFiles;

enum class MessageIcon { Information, Error };

class MessageService {
public:
    virtual ~MessageService() = default;
    // A modal box with one OK button; returns when it is closed.
    virtual void show(QWidget* parent, const QString& text, const QString& title, MessageIcon icon) = 0;
    // A modal question with the buttons はい and いいえ, いいえ the default:
    // true for はい; returns when it is answered or closed (いいえ).
    virtual bool ask(QWidget* parent, const QString& text, const QString& title) = 0;
};

// Where the open dialog starts, and which of its filters it shows first.
struct OpenDialogStart {
    QString lastFileName = {}; // the path chosen last time ("" for none): the dialog opens on it
    QString folder = {};       // where it opens without a last file name; "" for the working folder
    QString nameFilter = {};   // one of its name filters; "", or one it does not offer, for the first
};

// A choice in the open dialog: the path as Qt writes it (lossily where a name
// is not UTF-8, see ui::fromQtPath), which need not exist, and the name
// filter, of those offered, it was made under.
struct ChosenFile {
    QString path;
    QString nameFilter;
};

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The open dialog. `nameFilters` is Qt name-filter text (see
    // toQtNameFilters). Nothing when cancelled.
    virtual std::optional<ChosenFile> chooseFile(QWidget* parent, const QStringList& nameFilters,
                                                 const OpenDialogStart& start) = 0;
    // The save dialog, titled `title`, offering `suggested` (a full path);
    // a name typed without an extension gets the first filter's. Returns
    // the chosen path, or nothing when cancelled.
    virtual std::optional<QString> chooseSaveFile(QWidget* parent, const QString& title,
                                                  const QStringList& nameFilters, const QString& suggested) = 0;
};

class SoundService {
public:
    virtual ~SoundService() = default;
    // Gets the audio ready ahead of the first sound, so that it does not wait
    // for it; called when a game is loaded and when a round starts.
    virtual void prepare() = 0;
    // Looks up, reads and checks the wave file `fileName` once for the game
    // just loaded, through that load's door: the hits until the next load
    // play what was read, and touch no file.
    virtual void load(const QString& fileName, OutsideFiles& files) = 0;
    // Starts playing a wave file (the one loaded under that name, else it is
    // loaded now, once) and returns at once; a missing or unplayable file
    // sounds the desktop's beep instead and returns false.
    virtual bool playAsync(const QString& fileName) = 0;
    // Stops a sound still playing; called when a round ends.
    virtual void stop() = 0;
};

class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void seedFromClock() = 0;
    // A number in [0, 1).
    virtual double next() = 0;
};

class ProgramEnd {
public:
    virtual ~ProgramEnd() = default;
    // Closes every window at once and leaves the event loop; callers return
    // straight after it.
    virtual void endProgram() = 0;
};

struct Services {
    MessageService& messages;
    FileChooser& files;
    SoundService& sound;
    RandomSource& random;
    ProgramEnd& end;
};

} // namespace ui
