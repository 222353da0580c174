// Plot of a 901-chord event into a 1000 by 1000 image, as the ellipse boxes redraw it on every
// keystroke: markers, record numbers, star paths, the ellipse and the title all on.
#include "plot/hidpi.h"
#include "plot/plot.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Parallel chords across a 300 km wide track, one per observer, with the minute outside each end.
reduce::Reduction manyChords(int n) {
    reduce::Reduction r;
    for (int k = 0; k < n; ++k) {
        const float y = -150.0f + 300.0f * float(k) / float(n - 1);
        const float half = 120.0f * std::sqrt(std::max(0.0f, 1.0f - (y / 160.0f) * (y / 160.0f)));
        r.ChordX.push_back({-half, half, -half - 40.0f, half + 40.0f});
        r.ChordY.push_back(
            {y - 0.1f * half, y + 0.1f * half, y - 0.1f * half - 4.0f, y + 0.1f * half + 4.0f});
        r.ChordLabel.append(QString::number(k + 1));
    }
    r.EventTitle = QStringLiteral("(704) Interamnia   2002 Jul 14   ");
    return r;
}

// Redraws the 901-chord event into an image of 1000 by 1000 device-independent pixels (at a
// device pixel ratio of `ratio`) as long as the benchmark runs.
void RunPlot(benchmark::State& state, const plot::ViewState& view, double ratio = 1.0) {
    const reduce::Reduction r = manyChords(901);
    reduce::Centre centre;
    centre.HalfExtent = 160.0f;
    const plot::EllipseTexts ellipse{"0", "0", "250", "300", "10"};
    QImage image = plot::NewPlotImage(QSize(1000, 1000), 96.0, ratio);
    for (auto _ : state) {
        QPainter painter(&image);
        plot::Plot(painter, QRectF(0, 0, 1000, 1000), view, r, centre, ellipse, 901);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void PlotEvent(benchmark::State& state) {
    plot::ViewState view;
    view.PlotSuspended = false;
    view.DrawInverse = state.range(0) != 0;
    RunPlot(state, view);
}
BENCHMARK(PlotEvent)->ArgName("inverse")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The plot window's drawing: everything above, and the scale bar, the arrows, visible markers and
// placed numbers, at device pixel ratios 1 and 2 (2000 by 2000 pixels).
void PlotEverything(benchmark::State& state) {
    plot::ViewState view;
    view.PlotSuspended = false;
    view.ShowScaleBar = view.ShowArrows = view.VisibleMarkers = view.PlaceNumbers = true;
    RunPlot(state, view, double(state.range(0)));
}
BENCHMARK(PlotEverything)->ArgName("ratio")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The same plot with one part alone (the title is always drawn), to see where the time goes.
enum Part { Markers, Numbers, Paths, EllipseOnly, PlacedNumbers };

void PlotPart(benchmark::State& state) {
    plot::ViewState view;
    view.PlotSuspended = false;
    const auto part = Part(state.range(0));
    view.ShowEventMarkers = part == Markers;
    view.ShowObserverNumbers = part == Numbers || part == PlacedNumbers;
    view.PlaceNumbers = part == PlacedNumbers;
    view.ShowStarPaths = part == Paths;
    view.ShowEllipse = part == EllipseOnly;
    RunPlot(state, view);
}
BENCHMARK(PlotPart)
    ->ArgName("part")
    ->Arg(Markers)
    ->Arg(Numbers)
    ->Arg(Paths)
    ->Arg(EllipseOnly)
    ->Arg(PlacedNumbers)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv); // fonts need the application
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
