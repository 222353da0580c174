#pragma once

#include "lightcurve/times.h"

#include <QByteArray>
#include <QString>

#include <cmath>
#include <random>
#include <vector>

// Light curves of a known truth: a square wave of levels B and A whose edges fall anywhere in a
// frame, each frame the mean of its exposure, with white or correlated Gaussian noise of σ_B
// outside and σ_A inside (mixed in an edge frame in proportion), written in the layouts that
// photometry tools write.
namespace synthetic {

struct Truth {
    int frames = 400;
    double fps = 25.0;
    double start = 76000.0; ///< UT of the first exposure's middle, s after 0h
    bool event = true;
    double D = 0.0, R = 0.0; ///< s
    double B = 100.0, A = 0.0;
    double sigmaB = 10.0, sigmaA = 10.0;
    double phi = 0.0; ///< lag-1 correlation of a first-order autoregression of the noise
    int smooth = 1;   ///< > 1: the noise a moving mean of that many white values instead
};

struct Curve {
    std::vector<double> times, signal;
    double exposure = 0.0;
};

inline Curve Make(const Truth& s, std::mt19937_64& rng) {
    Curve c;
    c.exposure = 1.0 / s.fps;
    std::normal_distribution<double> normal;
    double noise = normal(rng);
    std::vector<double> recent(size_t(std::max(0, s.smooth)));
    if (s.smooth > 1)
        for (double& v : recent)
            v = normal(rng);
    for (int i = 0; i < s.frames; ++i) {
        const double t = s.start + i * c.exposure;
        double f = 0.0;
        if (s.event)
            f = std::clamp((std::min(t + c.exposure / 2, s.R) - std::max(t - c.exposure / 2, s.D)) /
                               c.exposure,
                           0.0, 1.0);
        if (s.smooth > 1) {
            recent[size_t(i) % recent.size()] = normal(rng);
            noise = 0.0;
            for (double v : recent)
                noise += v / std::sqrt(double(recent.size()));
        } else if (i > 0) {
            noise = s.phi * noise + std::sqrt(1 - s.phi * s.phi) * normal(rng);
        }
        const double sigma = std::sqrt(f * s.sigmaA * s.sigmaA + (1 - f) * s.sigmaB * s.sigmaB);
        c.times.push_back(t);
        c.signal.push_back(s.B + (s.A - s.B) * f + sigma * noise);
    }
    return c;
}

/// A random event curve: 4 to 30 frames per second, (B − A)/σ_B from 4 to 14, 2 to 80 frames
/// long, its edges anywhere in a frame, A at 0 or (for 5 frames and more) up to a third of B.
inline Truth RandomEvent(std::mt19937_64& rng) {
    std::uniform_real_distribution<double> u;
    Truth s;
    s.fps = 4 + 26 * u(rng);
    const double e = 1 / s.fps, snr = 4 + 10 * u(rng);
    const double frames = 2 * std::pow(40.0, u(rng));
    s.A = frames >= 5 && u(rng) < 0.5 ? s.B * u(rng) / 3 : 0.0;
    s.sigmaB = (s.B - s.A) / snr;
    s.sigmaA = s.A > 0 ? s.sigmaB : s.sigmaB * (0.5 + 0.5 * u(rng));
    s.D = s.start + e * (100 + 100 * u(rng));
    s.R = s.D + frames * e;
    return s;
}

/// `FrameNum,timeInfo,signal-NAME,…`: times in square brackets, the signal background-subtracted.
inline QByteArray FirstLayout(const Curve& c) {
    QByteArray out =
        "# made by the test suite\nFrameNum,timeInfo,signal-Target,appsum-Target,background-Target\n";
    for (size_t i = 0; i < c.times.size(); ++i)
        out += QString("%1,[%2],%3,%4,%5\n")
                   .arg(i)
                   .arg(lightcurve::detail::UtText(c.times[i], 5))
                   .arg(c.signal[i], 0, 'f', 4)
                   .arg(c.signal[i] + 500, 0, 'f', 4)
                   .arg(500.0, 0, 'f', 1)
                   .toUtf8();
    return out;
}

/// `FrameNo,Time (UT),Signal (1),Background (1)`: the signal background-subtracted, or with
/// `rawBackground` a raw sum over that background.
inline QByteArray SecondLayout(const Curve& c, double rawBackground = 0.0) {
    QByteArray out = "FrameNo,Time (UT),Signal (1),Background (1)\n";
    for (size_t i = 0; i < c.times.size(); ++i)
        out += QString("%1,%2,%3,%4\n")
                   .arg(i + 1)
                   .arg(lightcurve::detail::UtText(c.times[i], 5))
                   .arg(c.signal[i] + rawBackground, 0, 'f', 4)
                   .arg(rawBackground > 0 ? rawBackground : 250.0, 0, 'f', 1)
                   .toUtf8();
    return out;
}

} // namespace synthetic
