// How long the launcher takes to decide on a file it is given: the whole
// load, from the path to START enabled or the wrong-file message. A load
// reads and parses the file once and answers its ~25 entries from that.
// Usage: bench_load [folder]   (default: $TMPDIR or /tmp)
#include "launcher/form1.h"
#include "settings/codepage.h"
#include "settings/keys.h"
#include "faults/support.h"
#include "support/fakes.h"
#include "timing.h"
#include "ui/platform.h"

#include <QApplication>
#include <QFile>
#include <cstdio>
#include <cstdlib>

namespace {

using faults::kMB;
using faults::repeated;

const QByteArray kGame = "[data]\r\nmname=\r\naname=\r\npoint=5\r\ntime=60\r\ntitle=big\r\nmogu=1\r\n";

// What the maker writes with every default, after `notes` in its section.
QByteArray makerDefaults(const QByteArray& notes = {}) {
    QByteArray bytes = "[data]\r\n" + notes;
    for (const mogu::KeySpec& key : mogu::kKeys) {
        const std::string value = *mogu::utf8ToCp932(std::string(key.makerDefault));
        bytes += QByteArray::fromStdString(std::string(key.key) + "=" + value + "\r\n");
    }
    return bytes;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    ui::prepareApplication(app);
    const char* tmp = std::getenv("TMPDIR");
    const QString folder = QString::fromLocal8Bit(argc > 1 ? argv[1] : (tmp && *tmp ? tmp : "/tmp"));
    const QString path = folder + QStringLiteral("/bench-load.mogu");

    const struct {
        const char* name;
        QByteArray bytes;
        qint64 claimedSize = 0; // grown to this size as a sparse file
    } files[] = {
        {"the maker's defaults", makerDefaults()},
        {"a 1 MB game, entries last", makerDefaults(repeated("note=a line the launcher never reads\r\n", kMB))},
        {"1 MB of random bytes", faults::randomBytes(kMB, 7)},
        {"50 MB of text, no game", repeated("an ordinary line of text, nothing more\r\n", 50 * kMB)},
        {"a game, then 50 MB of notes", kGame + repeated("note=a line the launcher never reads\r\n", 50 * kMB)},
        {"a game with a 10 MB title", "[data]\r\nmogu=1\r\ntitle=" + repeated("\x82\xa0", 5 * kMB) + "\r\n"},
        {"a 1 GB sparse game", makerDefaults(), qint64(1024) * kMB},
        {"a 100 GB sparse game", makerDefaults(), qint64(100) * 1024 * kMB},
    };
    std::printf("the launcher's load, from the path to its decision (%s)\n", qPrintable(folder));
    std::printf("%-30s %10s %12s\n", "", "decision", "ms");
    for (const auto& file : files) {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(file.bytes) != file.bytes.size())
            return 1;
        out.close();
        if (file.claimedSize && !QFile::resize(path, file.claimedSize))
            return 1;
        bool loaded = false;
        const double ms = bench::medianMs(
            [&] {
                fakes::Services fake;
                launcher::Form1 board(fake.services());
                loaded = board.loadGameFile(path);
            },
            0, 3);
        std::printf("%-30s %10s %12.1f\n", file.name, loaded ? "loads" : "rejects", ms);
    }
    QFile::remove(path);
    return 0;
}
