/*
 * Turns a locale name into separators by cutting it into language and territory and looking the
 * language up in a table of comma-decimal languages. Current() prefers the culture given to
 * SetCurrent, then a cached one built from the environment on first need. ResetCurrent empties
 * both slots, so a later change of the variables is seen.
 */
#include "engine/text/Culture.h"

#include <array>
#include <cstdlib>
#include <optional>

namespace engine {

namespace {

struct Separators {
    std::string_view language;
    std::string_view decimal;
    std::string_view group;
};

// Languages whose numbers put a comma before the decimals. Groups use a full stop, or a no-break
// space where the language groups with spaces (the front end's font has U+00A0).
constexpr std::array<Separators, 22> kCommaDecimal{{
    {"pt", ",", "."},      {"es", ",", "."},      {"de", ",", "."},      {"it", ",", "."},
    {"nl", ",", "."},      {"id", ",", "."},      {"tr", ",", "."},      {"da", ",", "."},
    {"el", ",", "."},      {"ro", ",", "."},      {"hr", ",", "."},      {"sl", ",", "."},
    {"sr", ",", "."},      {"vi", ",", "."},      {"fr", ",", "\u00A0"}, {"ru", ",", "\u00A0"},
    {"pl", ",", "\u00A0"}, {"cs", ",", "\u00A0"}, {"sv", ",", "\u00A0"}, {"fi", ",", "\u00A0"},
    {"nb", ",", "\u00A0"}, {"uk", ",", "\u00A0"},
}};

// Kept apart from the environment's culture, so setting one leaves the other alone; a
// function-local static is built on first use, whatever the initialization order elsewhere.
std::optional<Culture>& Override() {
    static std::optional<Culture> c;
    return c;
}

std::optional<Culture>& FromEnvironment() {
    static std::optional<Culture> c;
    return c;
}

// The view points into the environment's own storage, so it has to be used before the environment
// changes; an empty variable counts as unset.
std::string_view EnvLocale() {
    for (const char* var : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return v;
    }
    return "C";
}

}  // namespace

Culture Culture::Invariant() { return Culture{}; }

Culture Culture::FromLocaleName(std::string_view locale) {
    // language[_TERRITORY][.codeset][@modifier]
    const size_t cut = locale.find_first_of(".@");
    const std::string_view base = locale.substr(0, cut);
    if (base.empty() || base == "C" || base == "POSIX") return Invariant();
    const size_t sep = base.find_first_of("_-");
    const std::string_view language = base.substr(0, sep);

    Culture c;
    c.name = std::string(language);
    // "pt_BR.UTF-8" becomes "pt-BR" here; a bare "pt" stays as it is.
    if (sep != std::string_view::npos) c.name.append("-").append(base.substr(sep + 1));
    std::string_view decimal = ".", group = ",";
    for (const Separators& s : kCommaDecimal) {
        if (s.language == language) {
            decimal = s.decimal;
            group = s.group;
        }
    }
    // Swiss German groups with an apostrophe and keeps the full stop for decimals.
    if (language == "de" && base.substr(sep == std::string_view::npos ? base.size() : sep + 1) == "CH") {
        // The loop has already matched "de" and set a comma, so this must come after it.
        decimal = ".";
        group = "'";
    }
    c.decimalSeparator = std::string(decimal);
    c.groupSeparator = std::string(group);
    return c;
}

const Culture& Culture::Current() {
    if (Override()) return *Override();
    if (!FromEnvironment()) FromEnvironment() = FromLocaleName(EnvLocale());
    return *FromEnvironment();
}

void Culture::SetCurrent(Culture c) { Override() = std::move(c); }

void Culture::ResetCurrent() {
    Override().reset();
    FromEnvironment().reset();
}

}  // namespace engine
