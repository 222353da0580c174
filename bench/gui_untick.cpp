// The GUI thread's CPU time of one untick in the plot window's observer list, and of a return of
// the window to the front without a change, on the event of N observers (eventfile.h) with a fit
// made, K of its records with a free clock:
//   gui_untick [N [K [ROUNDS]]]        (901 0 9 by default; run with QT_QPA_PLATFORM=offscreen)
// Prints the median and the range over the rounds, the screen plots per untick and per return,
// and the wall time until the fit's intervals are shown.
#include "benchdata.h"
#include "eventfile.h"

#include "app/dialogs.h"
#include "app/filechooser.h"
#include "app/plotwindow.h"
#include "document/eventdocument.h"
#include "document/fitmodel.h"
#include "document/observerlistmodel.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Runs the event loop until the fit has nothing more to show (and a few turns more, so
// that what the last result queued runs too).
void Settle(const FitModel& fit) {
    for (int idle = 0; idle < 5;) {
        // While the worker has the fit the loop sleeps until its result comes (no spinning, which
        // would count as the GUI thread's time).
        QCoreApplication::processEvents(fit.busy() ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
        idle = fit.busy() ? 0 : idle + 1;
    }
}

struct Figures {
    std::vector<double> cpu;
    std::vector<int> plots;
    std::vector<double> wall;
};

void Print(const char* what, Figures f) {
    std::sort(f.cpu.begin(), f.cpu.end());
    std::sort(f.wall.begin(), f.wall.end());
    std::printf("%-22s GUI-thread CPU median %8.2f ms (%.2f-%.2f), until idle %8.2f ms, plots %d\n", what,
                f.cpu[f.cpu.size() / 2], f.cpu.front(), f.cpu.back(), f.wall[f.wall.size() / 2],
                *std::max_element(f.plots.begin(), f.plots.end()));
}

// No question is asked on these paths; one that is gets its default.
class SilentDialogs : public Dialogs {
public:
    Button message(QWidget*, Icon, const QString& text, int, Button defaultButton) override {
        std::fprintf(stderr, "message: %s\n", qUtf8Printable(text));
        return defaultButton;
    }
    std::optional<QString> chooseFile(QWidget*, const FileRequest&) override { return std::nullopt; }
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 901;
    const int freeClocks = argc > 2 ? std::atoi(argv[2]) : 0;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 9;
    obsfile::ObservationFile file = benchevent::EventFile(n);
    benchevent::FreeClocks(file, freeClocks);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("event.OBS"));
    QString error;
    if (!obsfile::WriteObservationFile(path, file, &error)) {
        std::fprintf(stderr, "gui_untick: %s\n", qUtf8Printable(error));
        return 1;
    }
    SilentDialogs dialogs;
    FileChooser chooser(dialogs);
    EventDocument document;
    document.setDataSet(
        benchdata::BuildData()); // the plot window reduces: without the series it would time less
    if (!document.open(path, &error)) {
        std::fprintf(stderr, "gui_untick: %s\n", qUtf8Printable(error));
        return 1;
    }
    PlotWindow window(document, chooser, dialogs);
    window.resize(1200, 900);
    window.open();
    QEvent activation(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&window, &activation);
    const FitModel& fit = window.fitModel();
    Settle(fit);
    window.findChild<QAction*>(QStringLiteral("mnuFitEllipse"))->trigger();
    Settle(fit);
    if (!fit.result().ok) {
        std::fprintf(stderr, "gui_untick: no fit: %s\n", qUtf8Printable(fit.result().message));
        return 1;
    }
    ObserverListModel& list = window.observerList();
    Figures untick, activate;
    for (int round = 0; round < rounds; ++round) {
        const QModelIndex item = list.index(1 + round % 2, 0);
        const int plots = window.plotView().screenPlots();
        QElapsedTimer wall;
        wall.start();
        const double cpu = ThreadCpuMs();
        const bool used = item.data(ObserverListModel::UsedInFitRole).toBool();
        list.setData(item, used ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        Settle(fit);
        untick.cpu.push_back(ThreadCpuMs() - cpu);
        untick.wall.push_back(double(wall.nsecsElapsed()) / 1e6);
        untick.plots.push_back(window.plotView().screenPlots() - plots);

        const int before = window.plotView().screenPlots();
        wall.restart();
        const double again = ThreadCpuMs();
        QCoreApplication::sendEvent(&window, &activation);
        Settle(fit);
        activate.cpu.push_back(ThreadCpuMs() - again);
        activate.wall.push_back(double(wall.nsecsElapsed()) / 1e6);
        activate.plots.push_back(window.plotView().screenPlots() - before);
    }
    std::printf("%d observers, %d free clocks, %d rounds\n", n, freeClocks, rounds);
    Print("untick", untick);
    Print("return to the front", activate);
    return 0;
}
