#include "settings/keys.h"

#include <algorithm>

namespace mogu {

const std::array<KeySpec, 23> kKeys = {{
    {"mname", "mogu.ico", "", true, "Form2", "fname"},
    {"aname", "kihon.ico", "", true, "Form3", "fname"},
    {"wcolor", "&H00008000&", "", true, "Form4", "c1"},
    {"mcolor", "&H0000FF00&", "", true, "Form4", "c2"},
    {"fontcolor", "&H00FFFFFF&", "", true, "Form5", "c1"},
    {"backcolor", "&H00000000&", "", true, "Form5", "c2"},
    {"point", "5", "5", true, "Form6", "p"},
    {"time", "60", "60", true, "Form6", "t"},
    {"title", "もぐらたたき", "もぐらたたき", true, "Form7", "title"},
    {"hp", "なし", "なし", true, "Form7", "hp"},
    {"sakusya", "ZUKU", "ZUKU", true, "Form7", "sakusya"},
    {"mogu", "1", "0", true, "", ""},
    {"msp", "500", "", false, "Form11", "speed"},
    {"x1", "16", "16", true, "Form12", "x1"},
    {"y1", "16", "16", true, "Form12", "y1"},
    {"x2", "72", "72", true, "Form12", "x2"},
    {"y2", "16", "16", true, "Form12", "y2"},
    {"x3", "128", "128", true, "Form12", "x3"},
    {"y3", "16", "16", true, "Form12", "y3"},
    {"x4", "40", "40", true, "Form13", "x4"},
    {"y4", "64", "64", true, "Form13", "y4"},
    {"x5", "96", "96", true, "Form13", "x5"},
    {"y5", "64", "64", true, "Form13", "y5"},
}};

const KeySpec* findKey(std::string_view key) {
    const auto found =
        std::find_if(kKeys.begin(), kKeys.end(), [&](const KeySpec& spec) { return spec.key == key; });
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
