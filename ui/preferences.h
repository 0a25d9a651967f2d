#pragma once
// The few choices a program keeps between its runs (the board's size), as
// "name=value" lines in a small file of the user's data folder. A folder ""
// keeps nothing; a file larger than a few kilobytes, or a line that is no
// such pair, counts for nothing.
#include <QString>
#include <optional>
#include <string_view>

namespace ui {

class Preferences {
public:
    static constexpr std::string_view kFileName = "preferences.txt";
    static constexpr std::size_t kMaxBytes = 4096;

    explicit Preferences(QString folder) : folder_(std::move(folder)) {}

    // A whole number kept under `name`, read from the file each time.
    std::optional<int> number(std::string_view name) const;
    // Keeps `value` under `name` beside the others; false when it could not
    // be kept (no folder, a write that failed).
    bool setNumber(std::string_view name, int value) const;

private:
    QString filePath() const;

    QString folder_;
};

} // namespace ui
