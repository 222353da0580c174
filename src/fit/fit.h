#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <vector>

// The ellipse fit of the chords: a least-squares fit of the asteroid's profile to the ends of the
// positive chords, with the misses as constraints and the clock corrections of chosen records as
// further parameters. Everything here is a function of values in the chord plane (x towards east,
// y towards north, km): the windows, tessarc-reduce and the tests share it.
namespace fit {

/// One of the five parameters of the ellipse, in this order wherever five values are listed.
enum Parameter { CentreXParam = 0, CentreYParam = 1, SemiMajor = 2, SemiMinor = 3, PositionAngle = 4 };
inline constexpr int ParameterCount = 5;

/// An ellipse of the chord plane. P is the position angle of the major axis, measured from +y
/// (north) towards +x (east), degrees.
struct Ellipse {
    double x0 = 0.0, y0 = 0.0; ///< centre, km
    double a = 0.0, b = 0.0;   ///< semi-axes, km
    double P = 0.0;            ///< degrees
};

/// A chord end used as a point of the fit.
struct End {
    int row = 0;                   ///< the record's list position, from 0
    bool disappearance = true;     ///< false: the reappearance
    double x = 0.0, y = 0.0;       ///< km
    double dirX = 0.0, dirY = 1.0; ///< unit direction of the record's track at this end, in time's sense
    double speed = 0.0;            ///< km/s along that track (the shadow relative to the observer)
    std::optional<double> sigmaT;  ///< 1σ of the time, s; none when the record gives none
};

struct Point {
    double x = 0.0, y = 0.0; ///< km
};

/// The track of a negative record across the chord plane during its observing interval.
struct Miss {
    int row = 0;
    std::vector<Point> track;       ///< in time order; at least one point
    std::optional<double> exposure; ///< s: the record's detectable=, else its exposure=
    double speed = 0.0;             ///< km/s along the track
};

/// A record whose clock correction is a parameter of the fit.
struct Clock {
    int row = 0;
    std::optional<double> prior; ///< 1σ of a prior on the correction, s; none: free
};

enum class ResidualMode {
    Radial, ///< distance from the centre minus the ellipse's radius in that direction
    Track   ///< distance along the record's track to where it enters or leaves the ellipse
};

struct Options {
    /// Parameters held at the given value (P in degrees); the others are fitted.
    std::array<std::optional<double>, ParameterCount> hold;
    bool circle = false;         ///< b = a
    std::optional<double> ratio; ///< b = ratio × a, 0 < ratio <= 1
    /// Along the track by default: a timing error moves an end along its track, so these
    /// residuals weigh it as measured. Radial residuals, the method of most published fits, give
    /// σ that are too wide (conservative) for the same accuracies.
    ResidualMode residuals = ResidualMode::Track;
    bool automaticStarts = true; ///< start from the algebraic fits of the ends
    std::vector<Ellipse> starts; ///< further start values (held values replace theirs)
    bool profiles = true;        ///< work out the Δχ² intervals
};

struct Input {
    std::vector<End> ends;
    double sigmaLimb = 0.0; ///< km
    std::vector<Miss> misses;
    std::vector<Clock> clocks;
    Options options;
};

struct Interval {
    std::optional<double> low, high; ///< none: the χ² does not rise that far on this side
    /// On an open side, how far the search went while the χ² stayed below the threshold (the
    /// edge of the search, or the last value tried); none on a closed side.
    std::optional<double> lowReach, highReach;
    /// Closed, but far from a parabola and open at 4 times the threshold: a long, shallow valley
    /// in which the parameter is not determined.
    bool wide = false;
    bool closed() const { return low && high; }
};

struct Residual {
    int row = 0;
    bool disappearance = true;
    double km = 0.0;               ///< in the residual mode: observed minus fitted
    std::optional<double> seconds; ///< km divided by the end's track speed; none at speed 0
    double sigma = 0.0;            ///< σ_i of the end, km
};

struct MissResult {
    int row = 0;
    /// The length of its track the profile may cover unseen, km: the exposure times the speed
    /// along the track, at least 0.1 km.
    double threshold = 0.1;
    double sigma = 0.1;            ///< km: half the threshold, at least 0.1 km, with the limb allowance
    double violation = 0;          ///< the length of its track inside the profile beyond the threshold, km
    double distance = 0.0;         ///< closest distance of the track to the limb, km, positive outside
    bool constraintNotMet = false; ///< violated by more than 0.01 km
    /// Where the track passes closest to the limb (where it reaches deepest inside, when it cuts
    /// the ellipse), and the limb point nearest to that, km.
    Point trackPoint, limbPoint;
    /// Leaving the miss out lowers the χ² by more than 4: the miss contradicts the chords.
    bool conflict = false;
    std::optional<double> chi2Without; ///< the χ² of the fit without it, for a miss the profile reaches into
    std::optional<Ellipse> without;    ///< the fit without it, for a miss in conflict
};

/// One of two minima that fit equally well.
struct Solution {
    Ellipse ellipse;
    double chi2 = 0.0;
};

struct ClockResult {
    int row = 0;
    double offset = 0.0;         ///< s, what to add to the record's times
    std::optional<double> sigma; ///< s
};

/// A covariance of the five parameters, in their order and units (km, P in degrees).
using Covariance = std::array<std::array<double, ParameterCount>, ParameterCount>;

/// A value with its 1σ (none for a held value or one the data do not determine).
struct Value {
    double value = 0.0;
    std::optional<double> sigma;       ///< the headline σ, as Result::sigma
    std::optional<double> sigmaStated; ///< from the stated accuracies alone, as Result::sigmaStated
    bool determined = false;           ///< as Result::determined
};

/// What a fit found. The names used outside the fit's own reports (the centre `ellipse.x0` and
/// `ellipse.y0`, `covariance`, the headline `sigma` and `determined`) stay as they are.
struct Result {
    bool ok = false; ///< false: no fit, and `message` says why
    QString message;
    bool converged = false;
    Ellipse ellipse; ///< b <= a, P in [0, 180)
    /// The headline 1σ of the five parameters: `sigmaStated` times `scale`. None for a held or
    /// tied value and for one the data do not determine (`determined` false). Where the profile
    /// interval was worked out and is wider than the covariance gives, its half-width; where the
    /// solution rests on a miss (a one-sided constraint), the half-width alone.
    std::array<std::optional<double>, ParameterCount> sigma;
    /// 1σ from the stated accuracies alone (the ends' timing σ, the limb allowance, the priors);
    /// none when no end states an accuracy, since the unit weights then mean nothing.
    std::array<std::optional<double>, ParameterCount> sigmaStated;
    /// Whether the data fix each parameter: a finite σ, a closed Δχ² interval (when intervals
    /// are worked out, and not `wide`) that stays within the search (a major axis at most 5 times the span of
    /// the ends, an axis ratio of at least 0.3). False for a held or tied value.
    std::array<bool, ParameterCount> determined{};
    /// Whether each parameter was fitted (free), as opposed to held or tied to another (the
    /// minor axis of a circle or of a held ratio; a circle's P, which does not apply).
    std::array<bool, ParameterCount> fitted{};
    std::array<bool, ParameterCount> held{}; ///< held at a value of the options
    /// The factor of the headline σ over the stated ones: √(χ²/dof) when no end states an
    /// accuracy (up or down), else √(χ²/dof) when that is above 1, else 1. The Δχ² intervals
    /// are taken at Δχ² = scale².
    double scale = 1.0;
    /// The covariance of the five parameters at the minimum, the clock corrections' share
    /// included, scaled as `sigma` is (sigma[p]² is its diagonal); a held parameter's row and
    /// column are 0, a tied one's follow the parameter it is tied to. None when the data leave
    /// a free parameter undetermined.
    std::optional<Covariance> covariance;
    /// Δχ² intervals of the five parameters at Δχ² = scale², none for a held one; P's low end
    /// lies in [0, 180) and its high end may run past 180 (an interval across 0/180 reads
    /// [178, 182]).
    std::array<std::optional<Interval>, ParameterCount> profile;
    Value oblateness;         ///< 1 - b/a
    Value equivalentDiameter; ///< 2√(ab), km
    double chi2 = 0.0;
    /// The ends used, plus the priors and misses the solution rests on, less the free
    /// parameters (clocks included).
    int dof = 0;
    std::optional<double> chi2PerDof;      ///< none at 0 degrees of freedom
    std::optional<double> chi2Probability; ///< of a χ² at least as large for its dof; none at 0 dof
    int points = 0;                        ///< ends used
    /// No end had a σ and the limb allowance was 0: every σ_i is 1 km and the scatter sets the
    /// uncertainties (when dof > 0).
    bool unitSigmas = false;
    /// Ends without a σ took the median of the given ones.
    int medianSigmaEnds = 0;
    double medianSigmaT = 0.0; ///< s
    /// The mode the residuals are in.
    ResidualMode mode = ResidualMode::Track;
    /// The texts the reports show about the fit's quality, in order; empty when all is well.
    QStringList warnings;
    std::vector<Residual> residuals;
    std::vector<MissResult> misses;
    std::vector<ClockResult> clocks;
    /// Two minima within Δχ² = 1 of each other with a barrier of more than 1 between them, the
    /// best first; empty otherwise.
    std::vector<Solution> solutions;
};

/// Fits the ellipse to the ends. Returns a result with ok false and a message when there are
/// fewer ends than free parameters, when the ends lie on one line, when every record with an end
/// has a free clock, or when an option cannot be met (a ratio outside (0, 1], a held axis not
/// above 0). Start values are found from the ends (an algebraic conic fit, two circles) unless
/// options.automaticStarts is false; options.starts are tried as well, and the lowest χ² kept.
Result Fit(const Input& input);

struct Search; ///< what a fit found before its intervals (fit.cpp)

/// A fit in two steps, for a caller that shows the point estimate before the intervals come:
/// `estimate` is Fit's result without the Δχ² intervals, and Intervals(staged) is Fit(input)
/// itself, the search for the minimum (every start, the conflicts and the two solutions) not
/// done again.
struct Staged {
    Result estimate;
    std::shared_ptr<const Search> search; ///< none when the fit failed or takes no intervals
};
Staged Estimate(const Input& input);
Result Intervals(const Staged& staged);

/// The five plot boxes' values of an ellipse, about the centre of the end points.
struct Boxes {
    double X = 0.0, Y = 0.0, Major = 0.0, Minor = 0.0, Orientation = 0.0;
};
/// X = centreX - x0, Y = centreY - y0, Major = 2a, Minor = 2b, Orientation = the value in
/// [0, 180) congruent to -P (the drawing's x grows to the left and its y downward).
Boxes BoxValues(const Ellipse& ellipse, double centreX, double centreY);

/// The angle in [0, 180) congruent to `degrees` modulo 180.
double HalfTurn(double degrees);

/// The residual of `end` against `ellipse` in `mode`, with its σ_i from the end's own σ_t (none:
/// 0) and `sigmaLimb` as the fit weighs it: what the fit reports for an end it used, and what it
/// shows for an end it left out.
Residual ResidualOf(const Ellipse& ellipse, const End& end, ResidualMode mode, double sigmaLimb);

} // namespace fit
