/*
 * Trims silence from both ends of a sound, then measures what is left twice: in the time domain
 * for peak, RMS and DC offset, and through an FFT for the A-weighted level and the bass share.
 * Both routes scale to the mean square of the same samples, so the two RMS figures can be
 * compared. Input without a sounding part returns the defaults of SoundLevels.
 */
#include "Levels.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include <fftw3.h>

namespace {

constexpr double kSilence = 0.001; // -60 dBFS

// The floor meets the formula, as 1e-6 is -120 dB, and it keeps log10 away from zero. An amplitude
// of 0.5 gives about -6 dB.
double toDb(double amplitude) {
    return amplitude > 1e-6 ? 20.0 * std::log10(amplitude) : -120.0;
}

// The weighting as the standard defines it, before the +2 dB that puts 1 kHz at 0 dB.
double aWeightingGain(double f) {
    const double f2 = f * f;
    const double num = 12194.0 * 12194.0 * f2 * f2;
    const double den = (f2 + 20.6 * 20.6) * std::sqrt((f2 + 107.7 * 107.7) * (f2 + 737.9 * 737.9)) *
                       (f2 + 12194.0 * 12194.0);
    return num / den;
}

} // namespace

double aWeightingDb(double hz) {
    return 20.0 * std::log10(aWeightingGain(hz)) - 20.0 * std::log10(aWeightingGain(1000.0));
}

SoundLevels measureLevels(const std::vector<float>& samples, int sampleRate) {
    SoundLevels levels;
    const auto loud = [](float s) { return std::fabs(s) > kSilence; };
    const auto first = std::find_if(samples.begin(), samples.end(), loud);
    if (first == samples.end() || sampleRate <= 0)
        return levels;
    // base() of the reverse iterator points one past the last loud sample, so part includes that
    // sample and n is at least 1.
    const auto last = std::find_if(samples.rbegin(), samples.rend(), loud).base();
    const std::vector<double> part(first, last);
    const std::size_t n = part.size();
    levels.seconds = double(n) / sampleRate;

    double peak = 0.0, sum = 0.0, squares = 0.0;
    for (double s : part) {
        peak = std::max(peak, std::fabs(s));
        sum += s;
        squares += s * s;
    }
    levels.peakDb = toDb(peak);
    levels.rmsDb = toDb(std::sqrt(squares / double(n)));
    levels.dcOffset = sum / double(n);

    // Parseval over the real spectrum: every bin but DC and Nyquist stands for two.
    std::vector<std::complex<double>> spectrum(n / 2 + 1);
    std::vector<double> input(part);
    fftw_plan plan =
        fftw_plan_dft_r2c_1d(static_cast<int>(n), input.data(),
                             reinterpret_cast<fftw_complex*>(spectrum.data()), FFTW_ESTIMATE);
    fftw_execute(plan);
    fftw_destroy_plan(plan);
    const double toOneKhz = 1.0 / aWeightingGain(1000.0);
    double weighted = 0.0, total = 0.0, low = 0.0;
    for (std::size_t k = 0; k < spectrum.size(); ++k) {
        const double hz = double(k) * sampleRate / double(n);
        // For n = 8 bins 0 and 4 count once; for n = 5 only bin 0 does.
        const double both = (k == 0 || 2 * k == n) ? 1.0 : 2.0;
        const double energy = both * std::norm(spectrum[k]);
        const double gain = aWeightingGain(hz) * toOneKhz;
        weighted += energy * gain * gain;
        total += energy;
        if (hz < 150.0)
            low += energy;
    }
    levels.aWeightedDb = toDb(std::sqrt(weighted / double(n) / double(n)));
    levels.shareBelow150Hz = total > 0.0 ? low / total : 0.0;
    return levels;
}
