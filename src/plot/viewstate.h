#pragma once

#include <QPointF>
#include <QString>
#include <QStringList>

#include <vector>

// The plot's settings as plain values (Qt Core only): what the window's view menu, its ellipse
// boxes and tessarc-reduce's plot options set, and the drawing reads.
namespace plot {

/// Zoom and pan on top of the slider's scale S. The drawing maps a plot point (x, y) (km from
/// the centre of the end points) to the device point
///   (ox - m k Z (x - PanX), oy + k Z (y - PanY)),
/// with (ox, oy), k the designed origin and pixels per unit, and m = -1 in the sky view, else 1.
struct ViewTransform {
    double Zoom = 1.0; ///< on top of S; 1 = the designed drawing
    double PanX = 0.0; ///< plot x (km) drawn at the designed origin
    double PanY = 0.0; ///< plot y (km) drawn at the designed origin

    bool isIdentity() const { return Zoom == 1.0 && PanX == 0.0 && PanY == 0.0; }
};

/// What a fit adds to the drawing, in the chord plane (km, as ChordX and ChordY): the ±1σ
/// envelope of the fitted limb and, for each miss, where its track passes closest to the limb.
/// Empty by default, and a drawing without marks is drawn exactly as it was without a fit.
struct FitMarks {
    std::vector<std::vector<QPointF>> envelope; ///< closed curves, drawn thin and dashed
    struct Approach {
        QPointF track, limb;           ///< the track's closest point and the limb point nearest it
        bool constraintNotMet = false; ///< drawn in the warning colour
        bool conflict = false;         ///< the miss contradicts the chords: drawn in the conflict colour
    };
    std::vector<Approach> misses;
};

/// The ellipse boxes by position: Center X, Center Y, Major Axis, Minor Axis, Orientation.
enum class EllipseBox { X, Y, Major, Minor, PA };
inline constexpr int EllipseBoxCount = 5;

/// The texts of the five ellipse boxes as typed, with the window's start values: what the
/// document keeps, the plot window's boxes show, a fit puts in them and the drawing reads.
struct EllipseTexts {
    QString X = QStringLiteral("0");
    QString Y = QStringLiteral("0");
    QString Major = QStringLiteral("150");
    QString Minor = QStringLiteral("120");
    QString PA = QStringLiteral("0");

    bool operator==(const EllipseTexts&) const = default;
    /// The text of one box.
    QString& operator[](EllipseBox box) { return this->*Member(box); }
    const QString& operator[](EllipseBox box) const { return this->*Member(box); }
    /// The five texts in box order (as fit::BoxTexts gives them); a missing one is empty.
    static EllipseTexts FromList(const QStringList& texts) {
        return {texts.value(0), texts.value(1), texts.value(2), texts.value(3), texts.value(4)};
    }

private:
    static QString EllipseTexts::*Member(EllipseBox box) {
        static QString EllipseTexts::*const members[] = {&EllipseTexts::X, &EllipseTexts::Y,
                                                         &EllipseTexts::Major, &EllipseTexts::Minor,
                                                         &EllipseTexts::PA};
        return members[int(box)];
    }
};

/// The formats of a plot file.
enum class FileFormat { Png, Bmp, Svg, Pdf };

/// The view state of the plot window, as far as the drawing reads it. Defaults are the designed
/// drawing's values; the window also turns on the scale bar, the arrows, the visible markers
/// and the placed numbers when it loads.
struct ViewState {
    bool PlotInColour = true;   ///< screen plot in colour, else black on white
    bool PrintInColour = false; ///< printed plot in colour (red and green markers)
    bool ShowEventMarkers = true;
    bool ShowObserverNumbers = true;
    bool ShowStarPaths = true;
    bool DrawInverse = false; ///< paths drawn for the minute outside the chord
    bool ShowEllipse = true;
    float PlotScale = 1.0f;      ///< zoom factor S, 0.5 to 2 from the slider
    bool ToPrinter = false;      ///< paper colours, line width and title size
    bool PlotSuspended = true;   ///< while true Plot draws nothing
    bool ShowScaleBar = false;   ///< a bar of a round length in km, bottom left
    bool ShowArrows = false;     ///< arrows for north (ChordY) and east (ChordX), bottom right
    bool VisibleMarkers = false; ///< end markers at least MinimumMarkerRadius in radius
    bool PlaceNumbers = false;   ///< numbers moved aside (with a leader) or left out, never overlapping
    bool SkyView = false;    ///< the drawing mirrored left to right: north up, east left, as seen on the sky
    ViewTransform Transform; ///< the user's zoom and pan
    bool ShowTracks = true;  ///< the records' tracks over their observing intervals
    bool ShowErrorBars = true; ///< error bars of the ends' timing accuracy (sigmaD, sigmaR)
    /// What a fit that stands for the ellipse adds to it (FitMarksOf), drawn with the ellipse;
    /// none by default.
    FitMarks Fit;
    /// The title made smaller where it would run past the right edge; the window's own plot only,
    /// so that plot files stay as they were drawn.
    bool FitTitle = false;
};

} // namespace plot
