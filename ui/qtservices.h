#pragma once
// The real services over Qt: message boxes, Qt's own open dialog, wave
// playback, a clock-seeded generator and program end.
#include "ui/services.h"
#include "ui/sound.h"

#include <QSize>
#include <random>

class QFileDialog;

namespace ui {

class QtMessageService final : public MessageService {
public:
    void show(QWidget* parent, const QString& text, const QString& title, MessageIcon icon) override;
    bool ask(QWidget* parent, const QString& text, const QString& title) override;
};

class QtFileChooser final : public FileChooser {
public:
    std::optional<ChosenFile> chooseFile(QWidget* parent, const QStringList& nameFilters,
                                         const OpenDialogStart& start) override;
    std::optional<QString> chooseSaveFile(QWidget* parent, const QString& title, const QStringList& nameFilters,
                                          const QString& suggested) override;

    // Folders offered in the dialog's side bar besides the usual places,
    // each while it exists.
    QStringList places;
};

// Prepares Qt's own open dialog as chooseFile() shows it: where `start` says,
// its filter shown, in detail view, at a size where its columns read, centred
// on its owner.
inline constexpr QSize kOpenDialogSize{640, 400};
void setUpOpenDialog(QFileDialog& dialog, const QStringList& nameFilters, const OpenDialogStart& start,
                     const QStringList& places);

class ClockRandomSource final : public RandomSource {
public:
    void seedFromClock() override;
    double next() override;

private:
    std::mt19937_64 engine_;
};

class QtProgramEnd final : public ProgramEnd {
public:
    void endProgram() override;
};

// All five, owned together, for main().
struct QtServices {
    QtMessageService messages;
    QtFileChooser files;
    QtSoundService sound;
    ClockRandomSource random;
    QtProgramEnd end;
    Services services() { return {messages, files, sound, random, end}; }
};

} // namespace ui
