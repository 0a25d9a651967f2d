#include "web/webpage.h"

#include "rules/board.h"
#include "rules/round.h"
#include "settings/keys.h"
#include "settings/messages.h"
#include "ui/gamemedia.h"
#include "ui/outsidefiles.h"
#include "ui/sound.h"
#include "ui/wave.h"
#include "web/pagereader.h"
#include "web/pagetemplate.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QUrl>
#include <cstdio>
#include <map>
#include <optional>

namespace web {

namespace messages = mogu::messages;

namespace {

QString text(std::string_view utf8) { return ui::fromUtf8(utf8); }

// A picture as the page shows it: its data: address (none when there is no
// picture) and the size and rendering its place in a hole gives it.
struct PagePicture {
    std::string source;
    mogu::PictureSize shown{0, 0};
    bool fits = true;
};

std::string dataAddress(const char* type, const QByteArray& bytes) {
    const QByteArray base64 = bytes.toBase64();
    return std::string("data:") + type + ";base64," + std::string(base64.constData(), std::size_t(base64.size()));
}

// Why the picture check passed a file over, as the export's notes say it.
QString refusal(mogu::CheckedPicture::Verdict verdict) {
    using Verdict = mogu::CheckedPicture::Verdict;
    const QLocale locale;
    switch (verdict) {
    case Verdict::Accepted:
    case Verdict::Damaged:
        return text(messages::kLeftOutDamaged);
    case Verdict::NotAPicture:
        return text(messages::kLeftOutNotAPicture);
    case Verdict::TooLarge:
        return text(messages::kLeftOutTooManyPixels)
            .arg(locale.toString(mogu::kMaxPictureSide), locale.toString(qlonglong(mogu::kMaxPicturePixels)));
    case Verdict::TooCostly:
        return text(messages::kLeftOutTooCostly);
    }
    return {};
}

// Why a file could not be read, as the export's notes say it.
QString unread(mogu::RegularFile::State state, std::size_t limit) {
    switch (state) {
    case mogu::RegularFile::State::Missing:
        return text(messages::kLeftOutMissing);
    case mogu::RegularFile::State::NotAFile:
        return text(messages::kLeftOutNotAFile);
    case mogu::RegularFile::State::TooLarge:
        return text(messages::kLeftOutTooLarge).arg(QLocale().toString(qulonglong(limit)));
    case mogu::RegularFile::State::Read:
    case mogu::RegularFile::State::Failed:
        break;
    }
    return text(messages::kLeftOutUnreadable);
}

// The file a game's `name` led to, when it lies outside `folder` (links followed).
std::optional<QString> outside(const QString& path, const QString& folder) {
    const QString found = ui::canonicalPath(path);
    const QString root = ui::canonicalPath(folder);
    if (found.isEmpty() || root.isEmpty() || found.startsWith(root.endsWith(u'/') ? root : root + u'/'))
        return std::nullopt;
    return found;
}

void noteOutside(QStringList& notes, std::string_view part, const QString& name, const QString& path) {
    if (const std::optional<QString> elsewhere = outside(path, ui::workingFolder()))
        notes << text(messages::kPageFromOutside).arg(text(part), ui::displayPath(name), ui::displayPath(*elsewhere));
}

// The picture a game names, found as a load finds it. A PNG or JPEG goes in
// as the bytes the check passed (its ancillary chunks, comments and metadata
// left out), any other kind as PNG, within the same bound as a picture file.
PagePicture pagePicture(const ui::GamePictureFile& found, QStringList& notes) {
    const QString& name = found.name;
    const ui::PictureFile& file = found.file;
    const auto leftOut = [&](const QString& why) {
        notes << text(messages::kPageLeftOut).arg(text(messages::kPagePicture), ui::displayPath(name), why);
        return PagePicture{};
    };
    if (!file.picture) {
        if (file.fileState != mogu::RegularFile::State::Read)
            return leftOut(unread(file.fileState, mogu::kMaxPictureFileBytes));
        return leftOut(refusal(file.checked ? mogu::CheckedPicture::Verdict::Damaged : file.checked.verdict));
    }
    const QImage& image = file.picture->image();
    if (image.isNull())
        return {};
    PagePicture picture;
    picture.shown = mogu::shownPictureSize(image.width(), image.height());
    picture.fits = picture.shown == mogu::PictureSize{image.width(), image.height()};
    const mogu::PictureFormat format = file.checked.format;
    if (file.checked && (format == mogu::PictureFormat::Png || format == mogu::PictureFormat::Jpeg)) {
        const QByteArray bytes(file.checked.bytes.data(), qsizetype(file.checked.bytes.size()));
        picture.source = dataAddress(format == mogu::PictureFormat::Png ? "image/png" : "image/jpeg", bytes);
    } else {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG") || std::size_t(png.size()) > mogu::kMaxPictureFileBytes) {
            return leftOut(
                text(messages::kLeftOutTooLarge).arg(QLocale().toString(qulonglong(mogu::kMaxPictureFileBytes))));
        }
        picture.source = dataAddress("image/png", png);
    }
    if (!file.path.isEmpty())
        noteOutside(notes, messages::kPagePicture, name, file.path);
    return picture;
}

void appendLittleEndian(QByteArray& bytes, quint32 value, int size) {
    for (int i = 0; i < size; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
}

// The wave as a plain RIFF file of its frames, which every browser decodes.
QByteArray waveFile(const ui::Wave& wave) {
    constexpr quint32 kPcm = 1, kFloat = 3;
    QByteArray file("RIFF");
    appendLittleEndian(file, quint32(36 + wave.frames.size()), 4);
    file.append("WAVEfmt ");
    appendLittleEndian(file, 16, 4);
    appendLittleEndian(file, wave.format == ui::SampleFormat::Float ? kFloat : kPcm, 2);
    appendLittleEndian(file, quint32(wave.channels), 2);
    appendLittleEndian(file, quint32(wave.sampleRate), 4);
    appendLittleEndian(file, quint32(wave.sampleRate * wave.bytesPerFrame()), 4);
    appendLittleEndian(file, quint32(wave.bytesPerFrame()), 2);
    appendLittleEndian(file, quint32(wave.bytesPerSample() * 8), 2);
    file.append("data");
    appendLittleEndian(file, quint32(wave.frames.size()), 4);
    return file + wave.frames;
}

// The hit sound as a load finds it, with a note for the game's own sound
// passed over, for a page that beeps, and for a file from outside.
std::string pageSound(ui::OutsideFiles& files, const QString& kitFolder, QStringList& notes) {
    const QString name = QString::fromUtf8(ui::kHitSoundFile);
    const ui::SoundFile sound = ui::findSoundFile(name, files, kitFolder);
    const auto leftOut = [&](const QString& why, std::string_view instead) {
        notes << text(messages::kPageLeftOut).arg(text(messages::kPageSound), name, why) + text(instead);
    };
    if (sound.ownPassedOver) {
        const QString why = *sound.ownPassedOver == mogu::RegularFile::State::Read
                                ? text(messages::kLeftOutNoWave)
                                : unread(*sound.ownPassedOver, std::size_t(ui::kMaxSoundFileBytes));
        leftOut(why, sound.wave ? messages::kPageKitSound : messages::kPageBeeps);
    } else if (!sound.wave) {
        leftOut(text(messages::kLeftOutMissing), messages::kPageBeeps);
    }
    if (!sound.wave)
        return {};
    if (!sound.kit)
        noteOutside(notes, messages::kPageSound, name, sound.path);
    return dataAddress("audio/wav", waveFile(*sound.wave));
}

// JSON that can stand inside a script element: no "<" that could end it or
// open a comment, no "&" or ">", and no line or paragraph separator, which
// older scripts read as the end of a line.
std::string scriptSafe(const QByteArray& json) {
    std::string safe;
    safe.reserve(std::size_t(json.size()));
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (c == '<')
            safe += "\\u003c";
        else if (c == '>')
            safe += "\\u003e";
        else if (c == '&')
            safe += "\\u0026";
        else if (c == '\xE2' && i + 2 < json.size() && json[i + 1] == '\x80'
                 && (json[i + 2] == '\xA8' || json[i + 2] == '\xA9')) {
            safe += json[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
            i += 2;
        } else {
            safe += c;
        }
    }
    return safe;
}

// Text for the page's markup, with the line and paragraph separators written
// as references like the JSON's.
std::string htmlText(const QString& text) {
    return text.toHtmlEscaped()
        .replace(u'\'', QStringLiteral("&#39;"))
        .replace(QChar(0x2028), QStringLiteral("&#x2028;"))
        .replace(QChar(0x2029), QStringLiteral("&#x2029;"))
        .toStdString();
}

// The home page: a link for an http: or https: address, else its text.
std::string homePage(const QString& address) {
    const QUrl url(address);
    const bool web = (address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
                      || address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
                     && url.isValid() && !url.host().isEmpty();
    if (!web)
        return htmlText(address);
    return "<a href=\"" + htmlText(address) + "\" rel=\"noopener noreferrer\" target=\"_blank\">" + htmlText(address)
           + "</a>";
}

std::string cssColour(std::uint32_t value) {
    char colour[8];
    std::snprintf(colour, sizeof colour, "#%02x%02x%02x", value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
    return colour;
}

std::string cssPicture(const char* name, const PagePicture& picture) {
    const std::string prefix = std::string(";--") + name;
    if (picture.source.empty())
        return prefix + ":none";
    return prefix + ":url(" + picture.source + ")" + prefix + "-w:" + std::to_string(picture.shown.width)
           + prefix + "-h:" + std::to_string(picture.shown.height) + prefix + "-r:"
           + (picture.fits ? "pixelated" : "auto");
}

// The game's part of the style: its colours, pictures and hole places, each
// by the launcher's rules (rules/game.h) on a board that showed no game.
std::string gameStyle(const ui::GameFile& game, const PagePicture& mole, const PagePicture& hole) {
    const mogu::BoardLook look = mogu::dressedBoard(mogu::kBoardBeforeAnyGame, game.entries());
    const auto colour = [&](mogu::BoardPart part) { return cssColour(look.colour(part)); };
    std::string style = ":root{--window:" + colour(mogu::BoardPart::Window)
                        + ";--field:" + colour(mogu::BoardPart::Field)
                        + ";--back:" + colour(mogu::BoardPart::DisplayBack)
                        + ";--ink:" + colour(mogu::BoardPart::DisplayInk) + cssPicture("hole", hole)
                        + cssPicture("mole", mole) + "}";
    for (std::size_t i = 0; i < look.places.size(); ++i) {
        style += "#h" + std::to_string(i + 1) + "{--x:" + std::to_string(look.places[i].x)
                 + ";--y:" + std::to_string(look.places[i].y) + "}";
    }
    return style;
}

std::string sourceHash(std::string_view text) {
    const QByteArray digest = QCryptographicHash::hash(QByteArrayView(text.data(), qsizetype(text.size())),
                                                       QCryptographicHash::Sha256);
    return "'sha256-" + digest.toBase64().toStdString() + "'";
}

// The hashes of the page's own scripts or styles as they stand in `page`:
// the contents of each `<tag>` element written without attributes.
std::string placedHashes(std::string_view page, std::string_view tag) {
    const std::string open = "<" + std::string(tag) + ">", close = "</" + std::string(tag) + ">";
    std::string hashes;
    for (std::size_t at = page.find(open); at != std::string_view::npos; at = page.find(open, at)) {
        at += open.size();
        const std::size_t end = page.find(close, at);
        hashes += " " + sourceHash(page.substr(at, end - at));
    }
    return hashes;
}

// Nothing is fetched: the page runs its own scripts and style, compiles its
// WebAssembly, and shows data: pictures.
std::string contentPolicy(std::string_view page) {
    return "default-src 'none'; script-src" + placedHashes(page, "script") + " 'wasm-unsafe-eval'; style-src"
           + placedHashes(page, "style") + "; img-src data:; base-uri 'none'; form-action 'none'";
}

// Whether the two names lead to one file, so a page would replace its game.
bool sameFile(const QString& a, const QString& b) {
    const std::optional<struct stat> first = ui::fileStatus(a);
    const std::optional<struct stat> second = ui::fileStatus(b);
    return first && second && first->st_dev == second->st_dev && first->st_ino == second->st_ino;
}

} // namespace

PageTemplate splitTemplate(std::string_view page) {
    PageTemplate parts;
    std::size_t at = 0;
    for (std::size_t open; (open = page.find("{{", at)) != std::string_view::npos;) {
        const std::size_t close = page.find("}}", open);
        parts.texts.push_back(page.substr(at, open - at));
        parts.names.push_back(page.substr(open + 2, close - open - 2));
        at = close + 2;
    }
    parts.texts.push_back(page.substr(at));
    return parts;
}

QString defaultPagePath(const QString& gamePath) { return ui::besideWithExtension(gamePath, QStringLiteral(".html")); }

Page buildPage(const ui::GameFile& game, const QString& kitFolder) {
    ui::OutsideFiles files;
    return buildPage(game, files, kitFolder);
}

Page buildPage(const ui::GameFile& game, ui::OutsideFiles& files, const QString& kitFolder) {
    Page page;
    QJsonObject entries;
    for (const mogu::KeySpec& key : mogu::kKeys)
        entries.insert(ui::fromUtf8(key.key), game.read(key));

    // As a load does: one door for the pictures, then the sound.
    const ui::GamePictureFiles pictures = ui::loadGamePictureFiles(game, files);
    const PagePicture mole = pagePicture(pictures.mole, page.notes);
    const PagePicture hole = pagePicture(pictures.hole, page.notes);
    const std::string sound = pageSound(files, kitFolder, page.notes);
    // The data as JSON would write the object of these members, in this
    // order; the pictures' and sound's addresses need no escapes.
    const QByteArray entriesJson = QJsonDocument(entries).toJson(QJsonDocument::Compact);
    const std::string_view entriesText(entriesJson.constData(), std::size_t(entriesJson.size()));
    const auto address = [](const std::string& source) { return source.empty() ? "null" : '"' + source + '"'; };
    const std::string gameData = "{\"entries\":" + scriptSafe(entriesJson) + ",\"hole\":" + address(hole.source)
                                 + ",\"id\":\"" + gameId(entriesText, mole.source, hole.source, sound).toStdString()
                                 + "\",\"mole\":" + address(mole.source) + ",\"sound\":" + address(sound) + "}";

    mogu::Round round;
    mogu::setUpRound(round, game.entries());
    const std::string title = htmlText(game.read("title"));
    const std::string style = std::string(kPageStyle) + gameStyle(game, mole, hole);
    const std::string author = htmlText(game.read("sakusya"));
    const std::string home = homePage(game.read("hp"));
    const std::string time = htmlText(ui::fromUtf8(round.remaining()));
    const std::map<std::string_view, std::string_view> parts{
        {"title", title}, {"style", style},         {"time", time}, {"author", author},
        {"homepage", home}, {"game", gameData}, {"core", kPageCore},         {"player", kPagePlayer},
    };
    // The policy, the template's first place (embed.cmake), goes in last,
    // from the hashes of the bytes the places after it hold.
    const PageTemplate places = splitTemplate(kPageHtml);
    std::string rest(places.texts[1]);
    for (std::size_t i = 1; i < places.names.size(); ++i) {
        rest += parts.at(places.names[i]);
        rest += places.texts[i + 1];
    }
    page.bytes = std::string(places.texts[0]) + contentPolicy(rest) + rest;
    return page;
}

QString gameId(std::string_view entries, std::string_view mole, std::string_view hole, std::string_view sound) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const std::string_view part : {entries, mole, hole, sound}) {
        hash.addData(QByteArrayView(part.data(), qsizetype(part.size())));
        hash.addData(QByteArrayView("\n", 1));
    }
    return QString::fromLatin1(hash.result().toHex().left(32));
}

ExportResult exportPage(const QString& gamePath, const QString& pagePath, const QString& kitFolder) {
    // A game's page is a game too, its pictures and sound its own.
    ui::OutsideFiles files;
    const ui::GameFile game = openGame(gamePath, files);
    if (!game.isGame())
        return {.written = false, .isGame = false, .message = game.reason(), .notes = {}};
    const auto refused = [&](std::string_view reason, const QString& also = {}) {
        const QString page = ui::displayPath(pagePath);
        const QString message = also.isNull() ? text(reason).arg(page) : text(reason).arg(page, ui::displayPath(also));
        return ExportResult{.written = false, .isGame = true, .message = message, .notes = {}};
    };
    if (pagePath.endsWith(u'/'))
        return refused(messages::kPageIsAFolderName);
    if (const QString target = ui::linkTarget(pagePath); !target.isEmpty())
        return refused(messages::kPageIsALink, target);
    if (sameFile(gamePath, pagePath))
        return refused(messages::kPageIsTheGame);
    const Page page = buildPage(game, files, kitFolder);
    const ui::SaveResult saved = ui::GameFileBatch(pagePath).replace(page.bytes);
    return {.written = bool(saved), .isGame = true, .message = saved.message,
            .notes = saved ? page.notes : QStringList()};
}

QString exportedMessage(const ExportResult& result, const QString& pagePath) {
    return (QStringList(text(messages::kPageExported).arg(ui::displayPath(pagePath))) + result.notes).join(u'\n');
}

} // namespace web
