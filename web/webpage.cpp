#include "web/webpage.h"

#include "settings/keys.h"
#include "settings/messages.h"
#include "ui/gamemedia.h"
#include "ui/outsidefiles.h"
#include "ui/sound.h"
#include "ui/wave.h"
#include "web/pagetemplate.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <map>
#include <optional>
#include <sys/stat.h>

namespace web {

namespace {

QJsonValue pictureData(const std::optional<ui::Picture>& picture) {
    if (!picture || picture->isEmpty())
        return QJsonValue::Null;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture->image().save(&buffer, "PNG"))
        return QJsonValue::Null;
    return QJsonObject{
        {QStringLiteral("src"), QString::fromLatin1("data:image/png;base64," + png.toBase64())},
        {QStringLiteral("width"), picture->image().width()},
        {QStringLiteral("height"), picture->image().height()},
    };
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

// Text for the page's title element, with the line and paragraph separators
// written as references like the JSON's.
std::string htmlText(const QString& text) {
    return text.toHtmlEscaped()
        .replace(u'\'', QStringLiteral("&#39;"))
        .replace(QChar(0x2028), QStringLiteral("&#x2028;"))
        .replace(QChar(0x2029), QStringLiteral("&#x2029;"))
        .toStdString();
}

std::string sourceHash(std::string_view text) {
    const QByteArray digest = QCryptographicHash::hash(QByteArrayView(text.data(), qsizetype(text.size())),
                                                       QCryptographicHash::Sha256);
    return "'sha256-" + digest.toBase64().toStdString() + "'";
}

// Nothing is fetched: the page runs its own two scripts and style, compiles
// its WebAssembly, and shows data: pictures.
std::string contentPolicy() {
    return "default-src 'none'; script-src " + sourceHash(kPageCore) + " " + sourceHash(kPagePlayer)
           + " 'wasm-unsafe-eval'; style-src " + sourceHash(kPageStyle)
           + "; img-src data:; base-uri 'none'; form-action 'none'";
}

// The template with each "{{name}}" replaced, in one pass, so that nothing
// put in is read as a place to fill.
std::string filled(std::string_view page, const std::map<std::string_view, std::string_view>& parts) {
    std::string out;
    std::size_t at = 0;
    while (true) {
        const std::size_t open = page.find("{{", at);
        const std::size_t close = open == std::string_view::npos ? open : page.find("}}", open);
        if (close == std::string_view::npos) {
            out += page.substr(at);
            return out;
        }
        const auto part = parts.find(page.substr(open + 2, close - open - 2));
        out += page.substr(at, open - at);
        out += part != parts.end() ? part->second : page.substr(open, close + 2 - open);
        at = close + 2;
    }
}

// Whether the two names lead to one file, so a page would replace its game.
bool sameFile(const QString& a, const QString& b) {
    const std::optional<struct stat> first = ui::fileStatus(a);
    const std::optional<struct stat> second = ui::fileStatus(b);
    return first && second && first->st_dev == second->st_dev && first->st_ino == second->st_ino;
}

} // namespace

QString defaultPagePath(const QString& gamePath) {
    QString name = ui::fileNameOf(gamePath);
    if (const qsizetype dot = name.lastIndexOf(QLatin1Char('.')); dot > 0)
        name.truncate(dot);
    return ui::joinPath(ui::folderOf(gamePath), name + QStringLiteral(".html"));
}

std::string buildPage(const ui::GameFile& game, const QString& kitFolder) {
    QJsonObject entries;
    for (const mogu::KeySpec& key : mogu::kKeys)
        entries.insert(ui::fromUtf8(key.key), game.read(key));

    // As a load does: one door for the pictures, then the sound.
    ui::OutsideFiles files;
    const ui::GamePictures pictures = ui::loadGamePictures(game, files);
    const std::optional<ui::Wave> sound = ui::findSound(QString::fromUtf8(ui::kHitSoundFile), files, kitFolder);

    QJsonObject data{
        {QStringLiteral("entries"), entries},
        {QStringLiteral("mole"), pictureData(pictures.mole)},
        {QStringLiteral("hole"), pictureData(pictures.hole)},
        {QStringLiteral("sound"),
         sound ? QJsonValue(QString::fromLatin1("data:audio/wav;base64," + waveFile(*sound).toBase64()))
               : QJsonValue(QJsonValue::Null)},
    };
    // The browser keeps each game's best under a name of its contents, so a
    // page of another game, even of the same file name, starts afresh.
    const QByteArray contents = QJsonDocument(data).toJson(QJsonDocument::Compact);
    data.insert(QStringLiteral("id"),
                QString::fromLatin1(QCryptographicHash::hash(contents, QCryptographicHash::Sha256).toHex().left(32)));

    const std::string json = scriptSafe(QJsonDocument(data).toJson(QJsonDocument::Compact));
    const std::string title = htmlText(game.read("title"));
    const std::string policy = contentPolicy();
    return filled(kPageHtml, {{"csp", policy},
                              {"title", title},
                              {"style", kPageStyle},
                              {"game", json},
                              {"core", kPageCore},
                              {"player", kPagePlayer}});
}

ExportResult exportPage(const QString& gamePath, const QString& pagePath, const QString& kitFolder) {
    const ui::GameFile game = ui::GameFile::open(gamePath);
    if (!game.isGame())
        return {.written = false, .isGame = false, .message = game.reason()};
    if (sameFile(gamePath, pagePath)) {
        return {.written = false, .isGame = true,
                .message = ui::fromUtf8(mogu::messages::kPageIsTheGame).arg(ui::displayPath(pagePath))};
    }
    const std::string page = buildPage(game, kitFolder);
    const ui::SaveResult saved = ui::GameFileBatch(pagePath).replace(page);
    return {.written = bool(saved), .isGame = true, .message = saved.message};
}

} // namespace web
