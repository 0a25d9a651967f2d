// The settings library's cost: one read from files of growing size (it must
// grow linearly, as each read scans the file once), the launcher's reads of
// one load from one snapshot, and the 23 writes of "ファイルを作成" into a new
// file and into an existing 1 MB file.
// Usage: bench_profile [folder]   (default: $TMPDIR or /tmp)
#include "settings/keys.h"
#include "settings/profilefile.h"
#include "support/profiletools.h"
#include "timing.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// A game file whose [data] section holds `size` bytes of other entries before
// the 23 keys, so a read of the last key scans all of it.
void writeGame(const std::string& path, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "[data]\r\n";
    std::size_t written = 8;
    for (std::size_t n = 0; written < size; ++n) {
        const std::string line = "note" + std::to_string(n) + "=a line the launcher never reads\r\n";
        out << line;
        written += line.size();
    }
    for (const mogu::KeySpec& key : mogu::kKeys)
        out << key.key << "=" << key.makerDefault << "\r\n";
}

// The maker's "ファイルを作成": the 23 entries, one write each, landing together.
void createFile(const std::string& path) {
    mogu::ProfileBatch batch(path);
    bool ok = bool(batch.begin());
    for (const mogu::KeySpec& key : mogu::kKeys)
        ok = ok && batch.put(mogu::kSection, key.key, key.makerDefault);
    if (!ok || !batch.commit()) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

void singleWrites(const std::string& path) {
    for (const mogu::KeySpec& key : mogu::kKeys)
        support::writeProfileString(path, mogu::kSection, key.key, key.makerDefault);
}

} // namespace

int main(int argc, char* argv[]) {
    const char* tmp = std::getenv("TMPDIR");
    const std::string folder = argc > 1 ? argv[1] : (tmp && *tmp ? tmp : "/tmp");
    const std::string path = folder + "/bench-profile.mogu";

    std::printf("read of the last key (%s)\n", folder.c_str());
    std::printf("%10s %12s %12s %18s\n", "file", "ms/read", "ns/byte", "per byte vs 1 MB");
    struct Size {
        const char* name;
        std::size_t bytes;
        double ms = 0;
    };
    Size sizes[] = {{"1 KB", 1024}, {"1 MB", 1024 * 1024}, {"10 MB", 10 * 1024 * 1024}, {"30 MB", 30 * 1024 * 1024},
                    {"50 MB", 50 * 1024 * 1024}};
    for (Size& size : sizes) {
        writeGame(path, size.bytes);
        size.bytes = std::filesystem::file_size(path);
        size.ms = bench::medianMs([&] { support::readProfileString(path, mogu::kSection, "y5", ""); });
    }
    const double perByteAt1MB = sizes[1].ms / double(sizes[1].bytes);
    for (const Size& size : sizes) {
        const double perByte = size.ms / double(size.bytes);
        std::printf("%10s %12.4f %12.3f %17.2fx\n", size.name, size.ms, perByte * 1e6, perByte / perByteAt1MB);
    }
    std::printf("50 MB / 1 MB time ratio: %.1f (size ratio 50)\n\n", sizes[4].ms / sizes[1].ms);

    writeGame(path, 1024 * 1024);
    std::printf("the 23 keys read once each from a 1 MB file, as a load does (%s)\n", folder.c_str());
    std::printf("%-34s %12.2f ms\n", "from one snapshot", bench::medianMs([&] {
                    const mogu::Profile snapshot = support::readProfile(path);
                    for (const mogu::KeySpec& key : mogu::kKeys)
                        snapshot.read(mogu::kSection, key.key, key.launcherDefault);
                }));
    std::printf("%-34s %12.2f ms\n\n", "one read of the file each", bench::medianMs([&] {
                    for (const mogu::KeySpec& key : mogu::kKeys)
                        support::readProfileString(path, mogu::kSection, key.key, key.launcherDefault);
                }));

    std::printf("\"ファイルを作成\": the 23 maker defaults (%s)\n", folder.c_str());
    std::printf("%-34s %12s\n", "", "ms");
    const double intoNew = bench::medianMs([&] {
        unlink(path.c_str());
        createFile(path);
    });
    std::printf("%-34s %12.2f\n", "into a new file", intoNew);
    writeGame(path, 1024 * 1024);
    std::printf("%-34s %12.2f\n", "into an existing 1 MB file", bench::medianMs([&] { createFile(path); }));
    std::printf("%-34s %12.2f\n", "23 single writes into a new file", bench::medianMs([&] {
                    unlink(path.c_str());
                    singleWrites(path);
                }));
    writeGame(path, 1024 * 1024);
    std::printf("%-34s %12.2f\n", "23 single writes into 1 MB", bench::medianMs([&] { singleWrites(path); }));
    unlink(path.c_str());
    return 0;
}
