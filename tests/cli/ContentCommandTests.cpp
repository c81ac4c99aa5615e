/*
 * Tries the content subcommands on the fixture's content folder, which the tests edit and delete
 * from. Some tests run the whole program, while others call app::RunContentCheck directly with a
 * string stream. The check must return 0 for content in order and 1 with the problems named by
 * file; graph and map are judged by the files they write.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/ContentCommand.h"
#include "tests/content/CityContentFixture.h"
#include "tests/support/RunQuirandel.h"

namespace quirandel::content {
namespace {

using testing_support::QuirandelRun;
using testing_support::RunQuirandel;

using ContentCommand = CityContentCopy;

TEST_F(ContentCommand, checkExitsZeroOnTheShippedContentAndOneWithEveryProblemListed) {
    QuirandelRun good = RunQuirandel("content check --content " + dir());
    EXPECT_EQ(good.exitCode, 0) << good.out;
    EXPECT_NE(good.out.find("all is well"), std::string::npos) << good.out;

    // Two files are broken before one run, so the check has to go on after the first problem to
    // name both. The expected pointer stops at neighbours/ because the index of the appended -4
    // depends on how many neighbours point 12 has.
    Edit("waypoints.json", [](nlohmann::json& j) { j["points"][12]["neighbours"].push_back(-4); });
    Edit("house.json", [](nlohmann::json& j) { j["grades"][0]["valor"] = "caro"; });
    QuirandelRun bad = RunQuirandel("content check --content " + dir());
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.out.find("city/waypoints.json: /points/12/neighbours/"), std::string::npos) << bad.out;
    EXPECT_NE(bad.out.find("city/house.json: /grades/0/valor: must be a number"), std::string::npos)
        << bad.out;
}

TEST_F(ContentCommand, checkNamesBrokenCataloguesOutsideTheCityToo) {
    std::filesystem::create_directories(std::filesystem::path(dir()) / "roupas");
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the check reads it.
    std::ofstream(std::filesystem::path(dir()) / "roupas" / "camisas.json") << "{ \"nome\": ";
    std::ofstream(std::filesystem::path(dir()) / "motos" / "Fan125.json", std::ios::trunc) << "[1, 2";
    std::ostringstream out;
    EXPECT_EQ(app::RunContentCheck(dir(), out), 1);
    EXPECT_NE(out.str().find("roupas/camisas.json: is not valid JSON"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("motos/Fan125.json"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("motos/Start.json"), std::string::npos) << out.str();
}

TEST_F(ContentCommand, checkOfAFolderThatIsNotThereFailsWithAMessage) {
    std::ostringstream out;
    EXPECT_EQ(app::RunContentCheck(dir() + "/nada", out), 1);
    EXPECT_NE(out.str().find("is not a folder"), std::string::npos) << out.str();
}

TEST_F(ContentCommand, graphRegeneratesExactlyTheStoredGraph) {
    std::string before;
    {
        std::ifstream in(File("waypoints.json"));
        before.assign(std::istreambuf_iterator<char>(in), {});
    }
    // With the stored file gone, the text read back below can only have been written by the
    // command.
    std::filesystem::remove(File("waypoints.json"));
    QuirandelRun r = RunQuirandel("content graph --content " + dir());
    ASSERT_EQ(r.exitCode, 0) << r.out;
    std::ifstream in(File("waypoints.json"));
    std::string after(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(after, before);
}

TEST_F(ContentCommand, mapWritesAPictureOfTheCity) {
    std::string png = dir() + "/mapa.png";
    QuirandelRun r = RunQuirandel("content map --content " + dir() + " --metres-per-pixel 8 --out " + png);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    std::ifstream in(png, std::ios::binary);
    // A PNG opens with an 8-byte signature, then the header chunk's length and type at 4 bytes
    // each, so the width sits at byte 16, high byte first.
    std::array<unsigned char, 24> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    ASSERT_EQ(in.gcount(), 24);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(head.data()) + 1, 3), "PNG");
    // Width from the header: the city with its margin, at 8 m a pixel.
    int width = (head[16] << 24) | (head[17] << 16) | (head[18] << 8) | head[19];
    // The integer division gives 203, so widths from 201 to 205 pass.
    EXPECT_NEAR(width, 1630 / 8, 2);
}

}  // namespace
}  // namespace quirandel::content
