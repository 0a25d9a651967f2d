#include "settings/keys.h"

#include "settings/textnum.h"

#include <algorithm>
#include <cmath>

namespace mogu {

// The maker writes mogu as a constant.
const std::array<KeySpec, 23> kKeys = {{
    {.key = "mname", .makerDefault = "mogu.ico", .launcherDefault = "", .readAs = ReadAs::Text,
     .page = "Form2", .field = "fname", .label = "もぐらの画像のファイル名"},
    {.key = "aname", .makerDefault = "kihon.ico", .launcherDefault = "", .readAs = ReadAs::Text,
     .page = "Form3", .field = "fname", .label = "穴の画像のファイル名"},
    {.key = "wcolor", .makerDefault = "&H00008000&", .launcherDefault = "", .readAs = ReadAs::ColourCode,
     .page = "Form4", .field = "c1", .label = "ウインドウの背景色"},
    {.key = "mcolor", .makerDefault = "&H0000FF00&", .launcherDefault = "", .readAs = ReadAs::ColourCode,
     .page = "Form4", .field = "c2", .label = "もぐら表示場所の背景色"},
    {.key = "fontcolor", .makerDefault = "&H00FFFFFF&", .launcherDefault = "", .readAs = ReadAs::ColourCode,
     .page = "Form5", .field = "c1", .label = "文字色"},
    {.key = "backcolor", .makerDefault = "&H00000000&", .launcherDefault = "", .readAs = ReadAs::ColourCode,
     .page = "Form5", .field = "c2", .label = "文字の背景色"},
    {.key = "point", .makerDefault = "5", .launcherDefault = "5", .readAs = ReadAs::LenientNumber,
     .page = "Form6", .field = "p", .label = "たたいた時の得点"},
    {.key = "time", .makerDefault = "60", .launcherDefault = "60", .readAs = ReadAs::Text,
     .page = "Form6", .field = "t", .label = "残り時間"},
    {.key = "title", .makerDefault = "もぐらたたき", .launcherDefault = "もぐらたたき", .readAs = ReadAs::Text,
     .page = "Form7", .field = "title", .label = "タイトル"},
    {.key = "hp", .makerDefault = "なし", .launcherDefault = "なし", .readAs = ReadAs::Text,
     .page = "Form7", .field = "hp", .label = "HP"},
    {.key = "sakusya", .makerDefault = "ZUKU", .launcherDefault = "ZUKU", .readAs = ReadAs::Text,
     .page = "Form7", .field = "sakusya", .label = "作者"},
    {.key = "mogu", .makerDefault = "1", .launcherDefault = "0", .readAs = ReadAs::GameMarker,
     .page = "", .field = "", .label = ""},
    {.key = "msp", .makerDefault = "500", .launcherDefault = "500", .readAs = ReadAs::MoleInterval,
     .page = "Form11", .field = "speed", .label = "もぐらの出入りする速さ"},
    {.key = "x1", .makerDefault = "16", .launcherDefault = "16", .readAs = ReadAs::HoleCoordinate,
     .page = "Form12", .field = "x1", .label = "No1のX"},
    {.key = "y1", .makerDefault = "16", .launcherDefault = "16", .readAs = ReadAs::HoleCoordinate,
     .page = "Form12", .field = "y1", .label = "No1のY"},
    {.key = "x2", .makerDefault = "72", .launcherDefault = "72", .readAs = ReadAs::HoleCoordinate,
     .page = "Form12", .field = "x2", .label = "No2のX"},
    {.key = "y2", .makerDefault = "16", .launcherDefault = "16", .readAs = ReadAs::HoleCoordinate,
     .page = "Form12", .field = "y2", .label = "No2のY"},
    {.key = "x3", .makerDefault = "128", .launcherDefault = "128", .readAs = ReadAs::HoleCoordinate,
     .page = "Form12", .field = "x3", .label = "No3のX"},
    {.key = "y3", .makerDefault = "16", .launcherDefault = "16", .readAs = ReadAs::HoleCoordinate,
     .page = "Form12", .field = "y3", .label = "No3のY"},
    {.key = "x4", .makerDefault = "40", .launcherDefault = "40", .readAs = ReadAs::HoleCoordinate,
     .page = "Form13", .field = "x4", .label = "No4のX"},
    {.key = "y4", .makerDefault = "64", .launcherDefault = "64", .readAs = ReadAs::HoleCoordinate,
     .page = "Form13", .field = "y4", .label = "No4のY"},
    {.key = "x5", .makerDefault = "96", .launcherDefault = "96", .readAs = ReadAs::HoleCoordinate,
     .page = "Form13", .field = "x5", .label = "No5のX"},
    {.key = "y5", .makerDefault = "64", .launcherDefault = "64", .readAs = ReadAs::HoleCoordinate,
     .page = "Form13", .field = "y5", .label = "No5のY"},
}};

const KeySpec* findKey(std::string_view key) {
    const auto found =
        std::find_if(kKeys.begin(), kKeys.end(), [&](const KeySpec& entry) { return entry.key == key; });
    return found == kKeys.end() ? nullptr : &*found;
}

const KeySpec* findField(std::string_view page, std::string_view field) {
    const auto found = std::find_if(kKeys.begin(), kKeys.end(), [&](const KeySpec& entry) {
        return !entry.page.empty() && entry.page == page && entry.field == field;
    });
    return found == kKeys.end() ? nullptr : &*found;
}

bool isGameMarker(std::string_view text) {
    const std::optional<double> marker = strictNumber(text);
    return marker && *marker != 0;
}

std::optional<double> holeCoordinate(std::string_view text) {
    constexpr double kLimit = 32767;
    const std::optional<double> value = strictNumber(text);
    if (!value || !std::isfinite(*value) || std::abs(*value) > kLimit)
        return std::nullopt;
    return value;
}

std::string makerOutputPath(std::string_view programFile) {
    const std::size_t slash = programFile.rfind('/');
    std::string path;
    std::string_view fileName = programFile;
    if (slash != std::string_view::npos) {
        // A program in the root folder keeps its one "/".
        path = std::string(programFile.substr(0, slash == 0 ? 1 : slash));
        if (path.back() != '/')
            path += '/';
        fileName = programFile.substr(slash + 1);
    }
    const std::size_t dot = fileName.rfind('.');
    if (dot != std::string_view::npos && dot > 0)
        fileName = fileName.substr(0, dot);
    for (const char c : fileName)
        path += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return path + ".mogu";
}

} // namespace mogu
