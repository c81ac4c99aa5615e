#include <gtest/gtest.h>
#include <stb_image.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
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
};

bool HaveXvfb() { return std::system("command -v xvfb-run > /dev/null 2>&1") == 0; }

// Takes a screenshot of the game scene as the README's CI line does.
bool Shoot(const fs::path& png, const fs::path& config, std::string& output) {
    std::string cmd = "xvfb-run -a -s \"-screen 0 1280x720x24\" env LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_DRIVERS=null " +
                      std::string(QUIRANDEL_BINARY) + " --windowed --screenshot " + png.string() +
                      " --frames 20 --config-dir " + config.string() + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return false;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) output += buf;
    int status = pclose(p);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class ScreenshotTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!HaveXvfb()) return;
        dir = fs::temp_directory_path() / ("quirandel-shot-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        ok = Shoot(dir / "scene.png", dir / "config", output);
        if (!ok) return;
        int channels = 0;
        unsigned char* data = stbi_load((dir / "scene.png").c_str(), &picture.width, &picture.height, &channels, 3);
        if (!data) {
            ok = false;
            return;
        }
        picture.rgb.assign(data, data + static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 3);
        stbi_image_free(data);
    }
    static void TearDownTestSuite() { fs::remove_all(dir); }
    void SetUp() override {
        if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps.sh installs it)";
        ASSERT_TRUE(ok) << output;
        ASSERT_EQ(picture.width, 1280);
        ASSERT_EQ(picture.height, 720);
    }
    static inline fs::path dir;
    static inline bool ok = false;
    static inline std::string output;
    static inline Picture picture;
};

}  // namespace

TEST_F(ScreenshotTest, theSkyIsAboveTheGroundAndTheMotorcycleStandsInTheMiddle) {
    auto sky = [](std::array<int, 3> c) { return c[2] > 170 && c[2] > c[0] + 30; };
    auto ground = [](std::array<int, 3> c) { return c[0] < 120 && c[1] < 120 && c[2] < 120; };
    // A strip of sky across the top (beside the HUD) and of road across the lower middle.
    EXPECT_GT(picture.Count(100, 120, 1100, 200, sky), 0.95 * 1000 * 80);
    EXPECT_GT(picture.Count(400, 480, 880, 560, ground), 0.9 * 480 * 80);
    // The motorcycle's red body right ahead of the camera, and no red far to the sides.
    auto red = [](std::array<int, 3> c) { return c[0] > 60 && c[0] > 3 * c[1] && c[0] > 3 * c[2]; };
    EXPECT_GT(picture.Count(560, 250, 720, 470, red), 300);
    EXPECT_EQ(picture.Count(0, 250, 300, 470, red), 0);
}

TEST_F(ScreenshotTest, theHudIsDrawnOverTheSceneWithItsTextsLegible) {
    // The riding readout at the bottom centre: white letters on a dark band.
    auto white = [](std::array<int, 3> c) { return c[0] > 200 && c[1] > 200 && c[2] > 200; };
    auto dark = [](std::array<int, 3> c) { return c[0] < 60 && c[1] < 60 && c[2] < 60; };
    EXPECT_GT(picture.Count(420, 672, 860, 704, white), 400);
    EXPECT_GT(picture.Count(420, 672, 860, 704, dark), 4000);
    // The riding switches along the top: five panels, each with a light label.
    for (int i = 0; i < 5; ++i) {
        int x0 = 384 + i * 104;
        EXPECT_GT(picture.Count(x0, 20, x0 + 96, 64, white), 40) << "switch " << i;
    }
}
