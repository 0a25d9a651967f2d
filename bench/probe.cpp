// A Qt generic plugin that bench_startup loads into a program it starts
// (QT_QPA_GENERIC_PLUGINS): when the first window has been exposed and
// painted, it writes the monotonic time in nanoseconds and the peak resident
// memory in KB to the descriptor MOGU_BENCH_FD and ends the program.
#include <QCoreApplication>
#include <QEvent>
#include <QGenericPlugin>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

namespace {

void report() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    char line[64];
    const int length = std::snprintf(line, sizeof line, "%lld %ld\n",
                                     static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, usage.ru_maxrss);
    if (const char* fd = std::getenv("MOGU_BENCH_FD"))
        (void)!write(std::atoi(fd), line, static_cast<size_t>(length));
    std::_Exit(0);
}

class FirstFrame : public QObject {
public:
    FirstFrame() { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Expose && object->isWindowType()
            && static_cast<QWindow*>(object)->isExposed()) {
            seen_ = true;
            // The expose is painted once it has been handled; report after that.
            QTimer::singleShot(0, &report);
        }
        return false;
    }

private:
    bool seen_ = false;
};

} // namespace

class StartupProbe : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "probe.json")
public:
    QObject* create(const QString&, const QString&) override { return new FirstFrame; }
};

#include "probe.moc"
