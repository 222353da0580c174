#pragma once

#include "plot/plot.h"
#include "reduce/reduce.h"

#include <QGuiApplication>
#include <QString>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <memory>

// What the plot fuzz targets draw, taken from the fuzzer's bytes: a view state, the five ellipse
// texts and a reduction of any values (infinite, NaN, huge, NoValue, rows without labels),
// which the plot must draw or leave out without harm.
namespace fuzzplot {

/// A QGuiApplication on the offscreen platform, for the fonts of the titles and numbers.
inline void StartApplication() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(argc, argv);
}

inline QString Text(FuzzedDataProvider& in, std::size_t longest) {
    const std::string bytes = in.ConsumeRandomLengthString(longest);
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

// A coordinate: mostly of a real plot's size, sometimes any float at all, or an end without time.
inline float Coordinate(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
        return reduce::NoValue;
    case 1:
        return in.ConsumeFloatingPoint<float>();
    default:
        return in.ConsumeFloatingPointInRange(-2000.0f, 2000.0f);
    }
}

struct Input {
    plot::ViewState view;
    plot::EllipseTexts ellipse;
    reduce::Reduction reduction;
    reduce::Centre centre;
    int rowCount = 0;
};

inline Input Read(FuzzedDataProvider& in) {
    Input p;
    plot::ViewState& v = p.view;
    v.PlotInColour = in.ConsumeBool();
    v.PrintInColour = in.ConsumeBool();
    v.ShowEventMarkers = in.ConsumeBool();
    v.ShowObserverNumbers = in.ConsumeBool();
    v.ShowStarPaths = in.ConsumeBool();
    v.DrawInverse = in.ConsumeBool();
    v.ShowEllipse = in.ConsumeBool();
    v.ToPrinter = in.ConsumeBool();
    v.PlotSuspended = in.ConsumeIntegralInRange(0, 15) == 0;
    v.PlotScale =
        in.ConsumeBool() ? in.ConsumeFloatingPointInRange(0.5f, 2.0f) : in.ConsumeFloatingPoint<float>();
    for (QString* box : {&p.ellipse.X, &p.ellipse.Y, &p.ellipse.Major, &p.ellipse.Minor, &p.ellipse.PA})
        *box = Text(in, 12);
    p.centre.CentreX = Coordinate(in);
    p.centre.CentreY = Coordinate(in);
    p.centre.HalfExtent = in.ConsumeBool() ? in.ConsumeFloatingPointInRange(0.0f, 3000.0f) : Coordinate(in);
    const int rows = in.ConsumeIntegralInRange(0, 24);
    p.rowCount = in.ConsumeIntegralInRange(-1, rows + 2);
    p.reduction.EventTitle = Text(in, 40);
    for (int k = 0; k < rows; ++k) {
        reduce::ChordRow x, y;
        for (int j = 0; j < 4; ++j) {
            x[std::size_t(j)] = Coordinate(in);
            y[std::size_t(j)] = Coordinate(in);
        }
        p.reduction.ChordX.push_back(x);
        p.reduction.ChordY.push_back(y);
        if (in.ConsumeIntegralInRange(0, 7) != 0) // now and then a row without its label
            p.reduction.ChordLabel << Text(in, 6);
    }
    return p;
}

} // namespace fuzzplot
