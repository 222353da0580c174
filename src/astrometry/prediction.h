#pragma once

#include "astrometry/astrometry.h"

#include <string>

// How far the observed shadow fell from a prediction of the body's offset from the star.
namespace astrometry {

/// A prediction: the body's geocentric offset from the star on ICRF axes at one UT.
struct Predicted {
    double hours = 0.0;                   ///< UT hours from 0h of the event date
    double deltaRA = 0.0, deltaDec = 0.0; ///< Δα cos δ, Δδ, arcseconds
};

/// Observed minus predicted, at the prediction's instant.
struct PredictionOffset {
    double deltaRA = 0.0, deltaDec = 0.0; ///< mas on ICRF axes
    /// km on the fundamental plane along the shadow's motion and across it; across is positive
    /// towards the side named by `side`.
    double alongKm = 0.0, acrossKm = 0.0;
    /// s: the observed shadow passed a place this much later than predicted (negative: earlier).
    /// None when the shadow does not move.
    std::optional<double> lateSeconds;
    /// "north", "south" (by the north part of the cross-track direction), or "east", "west" for
    /// a shadow moving due north or south.
    std::string side;
};

/// Observed (Locate at predicted.hours) minus predicted. The difference goes back onto the axes
/// of date and over the parallax into km on the fundamental plane, there split along and across
/// the shadow's motion (motionX, motionY); the time is the along-track km over the shadow's
/// speed.
PredictionOffset OffsetFromPrediction(const astro::DataSet& data, const Shadow& shadow, const Centre& centre,
                                      const Predicted& predicted);

/// "the shadow passed 12.3 km north of the prediction and 0.84 s late" (one decimal of km, two
/// of a second; "early" for a negative time, no time part when there is none).
std::string PredictionSentence(const PredictionOffset& offset);

} // namespace astrometry
