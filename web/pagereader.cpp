#include "web/pagereader.h"

#include "settings/messages.h"
#include "settings/profile.h"
#include "ui/gamefile.h"
#include "ui/picture.h"
#include "ui/sound.h"
#include "ui/wave.h"
#include "web/pagetemplate.h"
#include "web/webpage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <map>

namespace web {

namespace {

// An entry is a value of at most kReadBytes bytes of a settings file; no
// byte of the code pages a game file is read in takes more than three of UTF-8.
constexpr std::size_t kMaxEntryBytes = 3 * mogu::kReadBytes;

// What a place of the template may hold as an export fills it, so that none
// of them can end its element or open one of its own: the scripts no "</"
// nor "<!--", the home page at most the one link it is made into, the
// others no "<" at all.
bool fitsItsPlace(std::string_view name, std::string_view content) {
    if (name == "core" || name == "player")
        return content.find("</") == std::string_view::npos && content.find("<!--") == std::string_view::npos;
    if (name == "homepage" && content.starts_with("<a href=\"")) {
        constexpr std::string_view kClose = "</a>";
        const std::size_t inner = content.find("\" rel=\"noopener noreferrer\" target=\"_blank\">");
        return inner != std::string_view::npos && content.ends_with(kClose)
               && content.substr(9, inner - 9).find_first_of("<\"") == std::string_view::npos
               && content.substr(inner, content.size() - inner - kClose.size()).rfind('<') == std::string_view::npos;
    }
    return content.find('<') == std::string_view::npos;
}

// The page's places as the template lays them out, or nothing when the page
// is anything else: each literal part of the template in turn, and between
// them what each place holds, the same each time a place comes back.
std::optional<std::map<std::string_view, std::string_view>> places(std::string_view page) {
    const PageTemplate parts = splitTemplate(kPageHtml);
    if (!page.starts_with(parts.texts.front()))
        return std::nullopt;
    std::map<std::string_view, std::string_view> filled;
    std::size_t at = parts.texts.front().size();
    for (std::size_t i = 0; i < parts.names.size(); ++i) {
        const std::string_view next = parts.texts[i + 1];
        const std::size_t end = page.find(next, at);
        if (end == std::string_view::npos)
            return std::nullopt;
        const std::string_view content = page.substr(at, end - at);
        const auto [place, first] = filled.emplace(parts.names[i], content);
        if ((!first && place->second != content) || !fitsItsPlace(parts.names[i], content))
            return std::nullopt;
        at = end + next.size();
    }
    if (at != page.size())
        return std::nullopt;
    return filled;
}

// The bytes of a data: address of one of `types`, base64 in full; a picture
// or sound file's bound applies to what the bytes may be.
std::optional<std::string> dataBytes(const QJsonValue& value, std::initializer_list<std::string_view> types,
                                     std::string_view& type) {
    const QByteArray address = value.toString().toLatin1();
    for (const std::string_view candidate : types) {
        const QByteArray prefix = "data:" + QByteArray(candidate.data(), qsizetype(candidate.size())) + ";base64,";
        if (!address.startsWith(prefix))
            continue;
        const auto decoded = QByteArray::fromBase64Encoding(address.mid(prefix.size()),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return std::nullopt;
        type = candidate;
        return decoded.decoded.toStdString();
    }
    return std::nullopt;
}

// A picture as the page holds it: a PNG or JPEG that passes the check as
// the kind it says it is, and decodes.
bool pictureFrom(const QJsonValue& value, std::optional<std::string>& bytes) {
    if (value.isNull())
        return true;
    std::string_view type;
    bytes = dataBytes(value, {"image/png", "image/jpeg"}, type);
    if (!bytes || bytes->size() > mogu::kMaxPictureFileBytes)
        return false;
    const mogu::CheckedPicture checked = mogu::checkPicture(*bytes);
    const mogu::PictureFormat format = type == "image/png" ? mogu::PictureFormat::Png : mogu::PictureFormat::Jpeg;
    return checked && checked.format == format && ui::Picture::decode(checked).has_value();
}

bool soundFrom(const QJsonValue& value, std::optional<std::string>& bytes) {
    if (value.isNull())
        return true;
    std::string_view type;
    bytes = dataBytes(value, {"audio/wav"}, type);
    return bytes && ui::parseWave(QByteArray::fromStdString(*bytes)).has_value();
}

} // namespace

std::optional<PageGame> gameFromPage(std::string_view pageBytes) {
    if (pageBytes.size() > kMaxPageBytes)
        return std::nullopt;
    const std::optional<std::map<std::string_view, std::string_view>> filled = places(pageBytes);
    if (!filled)
        return std::nullopt;
    const std::string_view json = filled->at("game");
    QJsonParseError error{};
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(json.data(), qsizetype(json.size())), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject data = document.object();
    const QStringList expected{QStringLiteral("entries"), QStringLiteral("hole"), QStringLiteral("id"),
                               QStringLiteral("mole"), QStringLiteral("sound")};
    const QJsonObject entries = data[QStringLiteral("entries")].toObject();
    const auto address = [&](const char* key) { return data[QLatin1String(key)].toString().toStdString(); };
    const QByteArray entriesJson = QJsonDocument(entries).toJson(QJsonDocument::Compact);
    if (data.keys() != expected
        || data[QStringLiteral("id")].toString()
               != gameId(std::string_view(entriesJson.constData(), std::size_t(entriesJson.size())), address("mole"),
                         address("hole"), address("sound")))
        return std::nullopt;

    PageGame game;
    if (entries.size() != qsizetype(mogu::kKeys.size()))
        return std::nullopt;
    for (std::size_t i = 0; i < mogu::kKeys.size(); ++i) {
        const QJsonValue entry = entries[ui::fromUtf8(mogu::kKeys[i].key)];
        if (!entry.isString())
            return std::nullopt;
        std::string& text = game.entries.texts[i];
        text = ui::toUtf8(entry.toString());
        if (text.size() > kMaxEntryBytes)
            return std::nullopt;
    }
    if (!pictureFrom(data[QStringLiteral("mole")], game.mole) || !pictureFrom(data[QStringLiteral("hole")], game.hole)
        || !soundFrom(data[QStringLiteral("sound")], game.sound))
        return std::nullopt;
    return game;
}

ui::GameFile openGame(const QString& path, ui::OutsideFiles& files) {
    if (!ui::isPageName(path))
        return ui::GameFile::open(path);
    PageRead read = readGamePage(path);
    // A page that is no game of the kit's reads as a file without a marker.
    if (!read.game)
        return ui::GameFile::fromEntries({});
    PageGame& page = *read.game;
    const auto entry = [&](mogu::KnownKey key) {
        return ui::fromUtf8(page.entries[key]);
    };
    for (auto& [name, bytes] : {std::pair{entry("mname"), &page.mole}, std::pair{entry("aname"), &page.hole},
                                std::pair{QString::fromUtf8(ui::kHitSoundFile), &page.sound}}) {
        if (*bytes && !name.isEmpty())
            files.provide(name, std::move(**bytes));
    }
    return ui::GameFile::fromEntries(page.entries);
}

PageRead readGamePage(const QString& path) {
    mogu::RegularFile file = ui::readFile(path, kMaxPageBytes);
    if (file.state != mogu::RegularFile::State::Read)
        return {.game = std::nullopt, .reason = ui::GameFile::fromFile(std::move(file)).reason()};
    std::optional<PageGame> game = gameFromPage(file.bytes);
    if (!game)
        return {.game = std::nullopt, .reason = ui::fromUtf8(mogu::messages::kNotAGame)};
    return {.game = std::move(game), .reason = {}};
}

} // namespace web
