// wavgen: writes the sounds that ship beside the programs, as 16-bit PCM mono 44100 Hz WAVE files.
//
// Usage: wavgen <output-folder>
//
// The sounds are synthesised rather than recorded so the project owns every byte it ships and the
// build needs no binary assets. The output is the same on every run: the only randomness comes from
// a generator with a fixed seed.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr int kSampleRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// The Qt sound player on Linux drops roughly the last 200 ms of a file and reports the end early,
// so every sound carries this much digital silence after its audible part.
constexpr double kTailSeconds = 0.3;

using Samples = std::vector<double>; // -1.0 .. 1.0

std::size_t sampleCount(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

double timeOf(std::size_t index) {
    return static_cast<double>(index) / kSampleRate;
}

// 0 at x = 0, 1 at x = 1, with zero slope at both ends: fades built from it do not click.
double smoothStep(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return 0.5 - 0.5 * std::cos(kPi * x);
}

// Gain for a fade-in of `attack` seconds at the start and a fade-out of `release` seconds at the end
// of a span `length` seconds long, at time t into the span.
double edges(double t, double length, double attack, double release) {
    return smoothStep(t / attack) * smoothStep((length - t) / release);
}

// xorshift32: tiny, fast and identical everywhere, which is all a noise burst needs.
class Noise {
public:
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t state_ = 0x2545F491u;
};

// Scales the sound so its loudest sample sits at `peak`; loudness is then chosen here, per sound,
// and no synthesis detail can push a sample past full scale.
void normalise(Samples &samples, double peak) {
    double loudest = 0.0;
    for (double s : samples)
        loudest = std::max(loudest, std::abs(s));
    if (loudest <= 0.0)
        return;
    for (double &s : samples)
        s *= peak / loudest;
}

// Adds a tone with a few harmonics for brightness, faded in and out so it starts and stops cleanly.
void addTone(Samples &samples, double start, double length, double frequency, double edge) {
    static constexpr double kPartials[] = {1.0, 0.30, 0.12};
    const std::size_t first = sampleCount(start);
    const std::size_t count = sampleCount(length);
    for (std::size_t i = 0; i < count && first + i < samples.size(); ++i) {
        const double t = timeOf(i);
        double value = 0.0;
        for (std::size_t h = 0; h < std::size(kPartials); ++h)
            value += kPartials[h] * std::sin(2.0 * kPi * frequency * static_cast<double>(h + 1) * t);
        samples[first + i] += value * edges(t, length, edge, edge);
    }
}

// The tick played when a stopwatch starts or stops: heard, but never startling.
Samples softClick() {
    constexpr double length = 0.03;
    Samples samples(sampleCount(length));
    Noise noise;
    double smoothed = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = timeOf(i);
        smoothed += 0.25 * (noise.next() - smoothed); // takes the hiss off the noise
        const double body = std::sin(2.0 * kPi * 1200.0 * t) * std::exp(-t / 0.005);
        const double grain = smoothed * std::exp(-t / 0.002);
        samples[i] = (body + 0.6 * grain) * edges(t, length, 0.0005, 0.008);
    }
    normalise(samples, 0.18);
    return samples;
}

// Played when a timer window closes; its only job is to take over from a repeating sound.
Samples silence() {
    return Samples(sampleCount(0.5), 0.0);
}

// The default alarm: four bright two-note chimes, about two seconds in all.
Samples alarm() {
    constexpr double group = 0.5;
    constexpr int groups = 4;
    constexpr double note = 0.17;
    Samples samples(sampleCount(group * groups), 0.0);
    for (int g = 0; g < groups; ++g) {
        const double start = g * group;
        addTone(samples, start, note, 1046.5, 0.012);       // C6
        addTone(samples, start + 0.2, note, 1318.5, 0.012); // E6
    }
    normalise(samples, 0.7);
    return samples;
}

// A knock on wood: a falling low thump with a short, dull burst of noise on top.
Samples hit() {
    constexpr double length = 0.3;
    Samples samples(sampleCount(length));
    Noise noise;
    double smoothed = 0.0;
    double phase = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = timeOf(i);
        const double frequency = 55.0 + 110.0 * std::exp(-t / 0.03);
        phase += 2.0 * kPi * frequency / kSampleRate;
        smoothed += 0.08 * (noise.next() - smoothed);
        const double thump = std::sin(phase) * std::exp(-t / 0.07);
        const double knock = smoothed * std::exp(-t / 0.008);
        samples[i] = (thump + 2.5 * knock) * edges(t, length, 0.001, 0.03);
    }
    normalise(samples, 0.8);
    return samples;
}

// Stands in for the system bell, which is usually switched off on Linux desktops.
Samples beep() {
    constexpr double length = 0.18;
    Samples samples(sampleCount(length));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = timeOf(i);
        samples[i] = std::sin(2.0 * kPi * 1000.0 * t) * edges(t, length, 0.015, 0.015);
    }
    normalise(samples, 0.5);
    return samples;
}

void putLe16(std::vector<char> &out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void putLe32(std::vector<char> &out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void putTag(std::vector<char> &out, const char (&tag)[5]) {
    out.insert(out.end(), tag, tag + 4);
}

std::vector<char> encodeWave(const Samples &samples) {
    constexpr std::uint16_t channels = 1;
    constexpr std::uint16_t bitsPerSample = 16;
    constexpr std::uint16_t blockAlign = channels * bitsPerSample / 8;

    std::vector<std::int16_t> pcm;
    pcm.reserve(samples.size() + sampleCount(kTailSeconds));
    for (double s : samples)
        pcm.push_back(static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767.0)));
    pcm.resize(pcm.size() + sampleCount(kTailSeconds), 0);

    const auto dataBytes = static_cast<std::uint32_t>(pcm.size() * blockAlign);
    std::vector<char> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    putLe32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    putLe32(out, 16);
    putLe16(out, 1); // PCM
    putLe16(out, channels);
    putLe32(out, kSampleRate);
    putLe32(out, kSampleRate * blockAlign);
    putLe16(out, blockAlign);
    putLe16(out, bitsPerSample);
    putTag(out, "data");
    putLe32(out, dataBytes);
    for (std::int16_t s : pcm)
        putLe16(out, static_cast<std::uint16_t>(s));
    return out;
}

// Written beside the target and renamed into place, so an interrupted build never leaves a
// truncated sound that looks up to date.
bool writeFile(const std::filesystem::path &path, const std::vector<char> &bytes) {
    std::filesystem::path partial = path;
    partial += ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::fprintf(stderr, "wavgen: cannot write %s\n", partial.c_str());
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    if (error) {
        std::fprintf(stderr, "wavgen: cannot rename %s: %s\n", partial.c_str(), error.message().c_str());
        std::filesystem::remove(partial, error);
        return false;
    }
    return true;
}

struct Sound {
    const char *fileName; // the programs open these names exactly, letter case included
    std::function<Samples()> make;
};

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: wavgen <output-folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "wavgen: cannot create %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }

    const Sound sounds[] = {
        {"soft.wav", softClick}, {"silence.wav", silence}, {"STEAMBLO.WAV", alarm},
        {"hit1.WAV", hit},       {"beep.wav", beep},
    };
    bool ok = true;
    for (const Sound &sound : sounds)
        ok = writeFile(folder / sound.fileName, encodeWave(sound.make())) && ok;
    return ok ? 0 : 1;
}
