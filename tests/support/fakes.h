#pragma once
// Recording doubles for the UI seams, so no test opens a modal window, plays a
// sound, depends on chance or ends the test process.
#include "ui/services.h"
#include "ui/soundoutput.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace fakes {

struct Message {
    QString text;
    QString title;
    ui::MessageIcon icon;
};

class Messages final : public ui::MessageService {
public:
    void show(QWidget*, const QString& text, const QString& title, ui::MessageIcon icon) override {
        shown.push_back({text, title, icon});
        if (onShow)
            onShow();
    }
    bool ask(QWidget*, const QString& text, const QString& title) override {
        asked.push_back({text, title, ui::MessageIcon::Information});
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::vector<Message> shown;
    std::function<void()> onShow; // runs while the "modal" box would be open
    std::vector<Message> asked;
    std::deque<bool> answers; // はい (true) or いいえ; いいえ once they run out
};

class FileChooser final : public ui::FileChooser {
public:
    std::optional<ui::ChosenFile> chooseFile(QWidget*, const QStringList& nameFilters,
                                             const ui::OpenDialogStart& start) override {
        filters.push_back(nameFilters);
        lastNames << start.lastFileName;
        startFolders << start.folder;
        shownFilters << start.nameFilter;
        if (answers.empty())
            return std::nullopt;
        const std::optional<QString> answer = std::move(answers.front());
        answers.pop_front();
        // The author may pick another filter before choosing; else the one shown stays.
        QString filter = start.nameFilter;
        if (!filterAnswers.empty()) {
            filter = filterAnswers.front();
            filterAnswers.pop_front();
        }
        if (!answer)
            return std::nullopt;
        return ui::ChosenFile{*answer, filter};
    }
    std::optional<QString> chooseSaveFile(QWidget*, const QString& title, const QStringList& nameFilters,
                                          const QString& suggested) override {
        saveTitles << title;
        saveFilters.push_back(nameFilters);
        suggestions << suggested;
        if (saveAnswers.empty())
            return std::nullopt;
        const std::optional<QString> answer = std::move(saveAnswers.front());
        saveAnswers.pop_front();
        return answer;
    }
    std::deque<std::optional<QString>> answers; // nullopt = cancel
    std::deque<QString> filterAnswers;          // the filter each open ends under, answered or cancelled
    std::vector<QStringList> filters;
    QStringList lastNames;
    QStringList startFolders;
    QStringList shownFilters; // the filter each open was asked to show first
    std::deque<std::optional<QString>> saveAnswers; // nullopt = cancel
    QStringList saveTitles;
    std::vector<QStringList> saveFilters;
    QStringList suggestions;
};

class Sound final : public ui::SoundService {
public:
    void prepare() override { ++prepared; }
    void load(const QString& fileName, ui::OutsideFiles&) override { loaded << fileName; }
    bool playAsync(const QString& fileName) override {
        played << fileName;
        return succeed;
    }
    void stop() override { ++stopped; }
    QStringList loaded;
    QStringList played;
    bool succeed = true;
    int prepared = 0;
    int stopped = 0;
};

// The sound module's stream: records each wave it is given and each stop.
class SoundOutput final : public ui::SoundOutput {
public:
    bool start(const ui::Wave& wave) override {
        started.push_back(wave);
        playing = succeed;
        return succeed;
    }
    void stop() override {
        ++stopped;
        playing = false;
    }
    std::vector<ui::Wave> started;
    int stopped = 0;
    bool playing = false;
    bool succeed = true; // false: no audio device
};

class Random final : public ui::RandomSource {
public:
    void seedFromClock() override { ++seeded; }
    double next() override {
        if (values.empty())
            return 0.0;
        const double v = values.front();
        values.pop_front();
        return v;
    }
    std::deque<double> values;
    int seeded = 0;
};

class End final : public ui::ProgramEnd {
public:
    void endProgram() override { ++count; }
    int count = 0;
};

// The ASCII letters left in `text` once each of `names` (paths and file names
// it quotes) is taken out: a message in Japanese has none.
inline QString latinLetters(QString text, const QStringList& names = {}) {
    for (const QString& name : names)
        text.remove(name);
    QString letters;
    for (const QChar c : text) {
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))
            letters += c;
    }
    return letters;
}

struct Services {
    Messages messages;
    FileChooser files;
    Sound sound;
    Random random;
    End end;
    ui::Services services() { return {messages, files, sound, random, end}; }
};

} // namespace fakes
