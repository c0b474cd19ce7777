// Preloaded into a program whose start-up is timed: once the first window has been exposed and drawn, it
// writes the monotonic clock (ns) and VmRSS and VmHWM (kB) to the descriptor named by KORVANE_REPORT_SHOWN
// and ends the program, so that any Qt program can be timed without a change to its code.
#include <QCoreApplication>
#include <QEvent>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace {

long StatusKilobytes(const char* key) {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    long kilobytes = -1;
    const size_t keyLength = std::strlen(key);
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, key, keyLength) == 0) kilobytes = std::strtol(line + keyLength, nullptr, 10);
    }
    std::fclose(status);
    return kilobytes;
}

void ReportAndExit(int descriptor) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    dprintf(descriptor, "%lld %ld %ld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
            StatusKilobytes("VmRSS:"), StatusKilobytes("VmHWM:"));
    _exit(0);
}

class FirstExposure : public QObject {
public:
    FirstExposure(int descriptor, QObject* parent) : QObject(parent), Descriptor(descriptor) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && !Seen) {
            const auto* window = qobject_cast<QWindow*>(watched);
            if (window && window->isExposed()) {
                Seen = true;
                // Queued, so the report follows the drawing that the exposure starts.
                QMetaObject::invokeMethod(this, [this] { ReportAndExit(Descriptor); }, Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    int Descriptor;
    bool Seen = false;
};

void WatchForFirstExposure() {
    const char* descriptor = std::getenv("KORVANE_REPORT_SHOWN");
    if (!descriptor || !*descriptor) return;
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(new FirstExposure(std::atoi(descriptor), app));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchForFirstExposure)
