#include "settings/keys.h"

#include <algorithm>

namespace mogu {

const std::array<KeySpec, 23> kKeys = {{
    {"mname", "mogu.ico", "", true, "Form2", "fname", "もぐらの画像のファイル名"},
    {"aname", "kihon.ico", "", true, "Form3", "fname", "穴の画像のファイル名"},
    {"wcolor", "&H00008000&", "", true, "Form4", "c1", "ウインドウの背景色"},
    {"mcolor", "&H0000FF00&", "", true, "Form4", "c2", "もぐら表示場所の背景色"},
    {"fontcolor", "&H00FFFFFF&", "", true, "Form5", "c1", "文字色"},
    {"backcolor", "&H00000000&", "", true, "Form5", "c2", "文字の背景色"},
    {"point", "5", "5", true, "Form6", "p", "たたいた時の得点"},
    {"time", "60", "60", true, "Form6", "t", "残り時間"},
    {"title", "もぐらたたき", "もぐらたたき", true, "Form7", "title", "タイトル"},
    {"hp", "なし", "なし", true, "Form7", "hp", "HP"},
    {"sakusya", "ZUKU", "ZUKU", true, "Form7", "sakusya", "作者"},
    {"mogu", "1", "0", true, "", "", ""},
    {"msp", "500", "500", true, "Form11", "speed", "もぐらの出入りする速さ"},
    {"x1", "16", "16", true, "Form12", "x1", "No1のX"},
    {"y1", "16", "16", true, "Form12", "y1", "No1のY"},
    {"x2", "72", "72", true, "Form12", "x2", "No2のX"},
    {"y2", "16", "16", true, "Form12", "y2", "No2のY"},
    {"x3", "128", "128", true, "Form12", "x3", "No3のX"},
    {"y3", "16", "16", true, "Form12", "y3", "No3のY"},
    {"x4", "40", "40", true, "Form13", "x4", "No4のX"},
    {"y4", "64", "64", true, "Form13", "y4", "No4のY"},
    {"x5", "96", "96", true, "Form13", "x5", "No5のX"},
    {"y5", "64", "64", true, "Form13", "y5", "No5のY"},
}};

const KeySpec* findKey(std::string_view key) {
    const auto found =
        std::find_if(kKeys.begin(), kKeys.end(), [&](const KeySpec& entry) { return entry.key == key; });
    return found == kKeys.end() ? nullptr : &*found;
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
