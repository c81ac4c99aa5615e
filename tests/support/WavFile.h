#pragma once
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

// Mono 16-bit PCM WAV files for listening to synthesized sounds outside the game, and a spectrum
// to tell them apart in a test.
namespace wav {

struct Sound {
    int rate = 0;
    std::vector<float> samples;
};

inline void Put(std::ofstream& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
}

inline bool Write(const std::string& path, const std::vector<float>& samples, int rate) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    Put(out, 36 + data, 4);
    out.write("WAVEfmt ", 8);
    Put(out, 16, 4);
    Put(out, 1, 2);  // PCM
    Put(out, 1, 2);  // mono
    Put(out, static_cast<uint32_t>(rate), 4);
    Put(out, static_cast<uint32_t>(rate) * 2, 4);
    Put(out, 2, 2);
    Put(out, 16, 2);
    out.write("data", 4);
    Put(out, data, 4);
    for (float s : samples)
        Put(out, static_cast<uint16_t>(static_cast<int16_t>(std::clamp(s, -1.0f, 1.0f) * 32767)), 2);
    return static_cast<bool>(out.flush());
}

// Reads what Write writes (the 44-byte header of one PCM chunk); an empty sound otherwise.
inline Sound Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Sound s;
    if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF") return s;
    auto u32 = [&](size_t at) {
        return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
    };
    s.rate = static_cast<int>(u32(24));
    const size_t n = std::min<size_t>(u32(40), b.size() - 44) / 2;
    for (size_t i = 0; i < n; ++i)
        s.samples.push_back(static_cast<int16_t>(b[44 + 2 * i] | b[45 + 2 * i] << 8) / 32767.0f);
    return s;
}

// Magnitudes of the first 2^k samples under a Hann window (an in-place radix-2 FFT); bin i lies
// at i * rate / size Hz.
inline std::vector<float> Spectrum(const std::vector<float>& samples, size_t size) {
    std::vector<std::complex<double>> a(size);
    for (size_t i = 0; i < size && i < samples.size(); ++i)
        a[i] =
            samples[i] * 0.5 * (1.0 - std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / (size - 1)));
    for (size_t i = 1, j = 0; i < size; ++i) {
        size_t bit = size >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= size; len <<= 1) {
        const auto w = std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(len));
        for (size_t i = 0; i < size; i += len) {
            std::complex<double> t(1.0);
            for (size_t k = 0; k < len / 2; ++k, t *= w) {
                auto u = a[i + k], v = a[i + k + len / 2] * t;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
    std::vector<float> mag(size / 2);
    for (size_t i = 0; i < mag.size(); ++i) mag[i] = static_cast<float>(std::abs(a[i]));
    return mag;
}

struct Features {
    float dominant = 0;  // Hz of the strongest bin between 20 Hz and 5 kHz
    float centroid = 0;  // Hz, the spectrum's centre of mass between 20 Hz and 8 kHz
};

inline Features Analyse(const Sound& s, size_t size = 32768) {
    const std::vector<float> mag = Spectrum(s.samples, size);
    const double hz = static_cast<double>(s.rate) / static_cast<double>(size);
    Features f;
    float best = 0;
    double mass = 0, moment = 0;
    for (size_t i = 1; i < mag.size(); ++i) {
        const double at = static_cast<double>(i) * hz;
        if (at < 20) continue;
        if (at <= 5000 && mag[i] > best) {
            best = mag[i];
            f.dominant = static_cast<float>(at);
        }
        if (at <= 8000) {
            mass += mag[i];
            moment += mag[i] * at;
        }
    }
    f.centroid = mass > 0 ? static_cast<float>(moment / mass) : 0.0f;
    return f;
}

}  // namespace wav
