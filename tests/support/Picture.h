#pragma once
#include <stb_image.h>

#include <array>
#include <cstddef>
#include <filesystem>
#include <vector>

namespace quirandel::testing_support {

// A picture the game wrote, read back as 8-bit RGB for the picture tests' checks.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;  // empty when the file could not be read

    std::array<int, 3> At(int x, int y) const {
        size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    // Pixels in the box that satisfy `pred`.
    template <class P>
    int Count(int x0, int y0, int x1, int y1, P pred) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (pred(At(x, y))) ++n;
        return n;
    }
    // The first row from the top in the box that has a pixel satisfying `pred`, or -1.
    template <class P>
    int TopRow(int x0, int y0, int x1, int y1, P pred) const {
        for (int y = y0; y < y1; ++y)
            if (Count(x0, y, x1, y + 1, pred) > 0) return y;
        return -1;
    }
    // The mean brightness (0..255) of the box.
    double Mean(int x0, int y0, int x1, int y1) const {
        double sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                auto c = At(x, y);
                sum += (c[0] + c[1] + c[2]) / 3.0;
            }
        return sum / ((x1 - x0) * (y1 - y0));
    }

    static Picture Load(const std::filesystem::path& png) {
        Picture p;
        int channels = 0;
        unsigned char* data = stbi_load(png.c_str(), &p.width, &p.height, &channels, 3);
        if (!data) return p;
        p.rgb.assign(data, data + static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 3);
        stbi_image_free(data);
        return p;
    }
};

}  // namespace quirandel::testing_support
