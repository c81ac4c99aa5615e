/*
 * Builds the ImGui font atlas without a window and looks up each character of a fixed list in both
 * HUD fonts, so that a letter missing from either one fails by its code point.
 */
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <string>

#include "app/HudDrawer.h"

namespace {

// Decodes one UTF-8 character at `i`, moving `i` past it.
unsigned Next(const std::string& s, size_t& i) {
    unsigned c = 0;
    int n = ImTextCharFromUtf8(&c, s.c_str() + i, s.c_str() + s.size());
    // Moving on by at least one byte keeps the caller's loop from running forever when nothing was
    // decoded.
    i += static_cast<size_t>(n > 0 ? n : 1);
    return c;
}

}  // namespace

TEST(HudFont, hasAGlyphForEveryAccentedLetterAndMarkOfThePlayersTexts) {
    ImGui::CreateContext();
    quirandel::app::HudDrawer hud;
    std::string error;
    ASSERT_TRUE(hud.LoadFonts(error)) << error;
    ASSERT_TRUE(ImGui::GetIO().Fonts->Build());
    const std::string letters = "áàâãäéèêëíìîïóòôõöúùûüçñ ÁÀÂÃÄÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇÑ ºª°§ «» ‐–—‘’‚“”„•…€";
    for (ImFont* font : {hud.regular(), hud.bold()}) {
        for (size_t i = 0; i < letters.size();) {
            unsigned c = Next(letters, i);
            // The plain lookup would return the fallback glyph for a missing letter and hide the
            // gap.
            EXPECT_NE(font->FindGlyphNoFallback(static_cast<ImWchar>(c)), nullptr) << "U+" << std::hex << c;
        }
    }
    ImGui::DestroyContext();
}
