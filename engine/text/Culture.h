#pragma once
#include <string>
#include <string_view>

namespace engine {

// How numbers are written for the player: the decimal and the digit-group separators.
struct Culture {
    std::string name = "invariant";  // language tag, e.g. "pt-BR"
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
    int groupSize = 3;

    // The culture-neutral form (also what the C and POSIX locales give): 1,234.50.
    static Culture Invariant();
    // From a locale name such as "pt_BR.UTF-8", "de_DE@euro", "C" or "POSIX". Unknown languages
    // fall back to the invariant form, under their own name.
    static Culture FromLocaleName(std::string_view locale);
    // The player's culture: set with SetCurrent, else taken once from LC_ALL, LC_NUMERIC or LANG
    // (the first one set and not empty).
    static const Culture& Current();
    static void SetCurrent(Culture c);
    // Forgets SetCurrent and reads the environment again on the next Current().
    static void ResetCurrent();
};

}  // namespace engine
