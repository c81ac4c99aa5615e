/*
 * Adds the `ride` subcommand, which runs maneuvers on motorcycle models and prints what they
 * measure. Parsing fills a RideArgs, and the callback then picks RunAll for the whole table or
 * RunOne for a single pair. Both load a model from the content directory, pass it to RunManeuver
 * and return the exit code: 2 for a bad request, 1 for settings that do not load, 0 otherwise.
 */
#include "app/RideCommand.h"
#include "app/DataLocation.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <string>

#include "app/ride/RideManeuvers.h"
#include "content/bike/MotoModel.h"

namespace quirandel::app {

namespace {

// Defaults stand for options that were not given; the callback tests the strings for empty.
struct RideArgs {
    std::string model;
    std::string maneuver;
    bool json = false;
    bool all = false;
};

std::string ContentDir(const Options& opts) {
    return opts.contentDir.empty() ? DataLocation::Default() : opts.contentDir;
}

// Counts through the enum by value, so the models must be numbered from 0 to kMotoCount - 1
// without gaps.
std::string ModelList() {
    std::string s;
    for (int i = 0; i < Save::kMotoCount; ++i)
        s += std::string(i ? ", " : "") + content::MotoName(static_cast<Save::Motos>(i));
    return s;
}

std::string ManeuverList() {
    std::string s;
    for (const std::string& n : ManeuverNames()) s += (s.empty() ? "" : ", ") + n;
    return s;
}

// A figure that was not measured prints as a dash, so it cannot be mistaken for a zero.
std::string Cell(const std::optional<float>& v, int decimals) {
    if (!v) return "-";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(*v));
    return buf;
}

// One row per model: the figure each maneuver measures.
int RunAll(const std::string& dir, bool json) {
    std::printf("%-11s %6s %6s %6s %6s %7s %5s %5s %7s %6s %5s %6s %7s %4s\n", "model", "top", "0-40", "0-60",
                "0-100", "brake", "rest", "lean", "wheelie", "pitch", "ends", "rev", "fuel", "fell");
    std::printf("%-11s %6s %6s %6s %6s %7s %5s %5s %7s %6s %5s %6s %7s %4s\n", "", "km/h", "s", "s", "s", "m",
                "km/h", "deg", "", "deg", "", "km/h", "l", "");
    int failures = 0;
    for (int i = 0; i < Save::kMotoCount; ++i) {
        content::MotoModel model;
        std::string errors;
        if (!content::LoadMotoModel(dir, static_cast<Save::Motos>(i), model, errors)) {
            std::cerr << errors;
            // A broken model loses its row but the rest still run; the failure shows in the exit
            // code at the end.
            ++failures;
            continue;
        }
        std::map<Maneuver, RideResult> r;
        bool fell = false;
        float fuel = 0.0f;
        for (size_t m = 0; m < ManeuverNames().size(); ++m) {
            // The index doubles as the enum value, so ManeuverNames() must list the names in the
            // order of Maneuver.
            RideResult res = RunManeuver(model, static_cast<Maneuver>(m));
            if (json) std::cout << ToJson(res) << "\n";
            // The fall flag and the fuel cover all the maneuvers of the model, while the other
            // columns each come from one maneuver.
            fell = fell || res.fell;
            fuel += res.fuel_used_l;
            r[res.maneuver] = res;
        }
        if (json) continue;
        // These references stay valid although r[...] below may insert, since a std::map does not
        // move its elements.
        const RideResult& a = r[Maneuver::Accel];
        const RideResult& w = r[Maneuver::Wheelie];
        auto yes = [](const std::optional<bool>& b) { return b ? (*b ? "yes" : "no") : "-"; };
        // The strings from Cell are temporaries that live until the whole call ends, so their
        // c_str() pointers hold while printf reads them. Column widths must match the two header
        // lines above.
        std::printf(
            "%-11s %6s %6s %6s %6s %7s %5s %5s %7s %6s %5s %6s %7.3f %4s\n", a.model.c_str(),
            Cell(a.top_speed_kmh, 1).c_str(), Cell(a.t_0_40_s, 2).c_str(), Cell(a.t_0_60_s, 2).c_str(),
            Cell(a.t_0_100_s, 2).c_str(), Cell(r[Maneuver::Brake].brake_distance_m, 1).c_str(),
            Cell(r[Maneuver::Brake].rest_speed_kmh, 1).c_str(), Cell(r[Maneuver::Turn].lean_deg, 1).c_str(),
            yes(w.wheelie), Cell(w.wheelie_pitch_deg, 1).c_str(), yes(w.wheelie_ended),
            Cell(r[Maneuver::Reverse].reverse_speed_kmh, 1).c_str(), static_cast<double>(fuel),
            fell ? "yes" : "no");
    }
    return failures ? 1 : 0;
}

int RunOne(const std::string& dir, const RideArgs& args) {
    // The model is checked first, so when both names are wrong only the model is reported.
    auto moto = content::MotoFromName(args.model);
    if (!moto) {
        std::cerr << "quirandel ride: unknown model \"" << args.model << "\"; valid models: " << ModelList()
                  << "\n";
        return 2;
    }
    auto maneuver = ManeuverFromName(args.maneuver);
    if (!maneuver) {
        std::cerr << "quirandel ride: unknown maneuver \"" << args.maneuver
                  << "\"; valid maneuvers: " << ManeuverList() << "\n";
        return 2;
    }
    content::MotoModel model;
    std::string errors;
    if (!content::LoadMotoModel(dir, *moto, model, errors)) {
        std::cerr << "quirandel ride: the model's settings are broken:\n" << errors;
        return 1;
    }
    RideResult r = RunManeuver(model, *maneuver);
    std::cout << (args.json ? ToJson(r) + "\n" : ToText(r));
    // A ride that ended in a fall still returns 0: the code tells whether the maneuver could be
    // run, not how it went.
    return 0;
}

}  // namespace

void AddRideCommand(CLI::App& cli, const Options& opts, int& exitCode) {
    // Shared with the callback, because the options write into it during parsing, after this
    // function has returned.
    auto args = std::make_shared<RideArgs>();
    CLI::App* ride =
        cli.add_subcommand("ride", "Riding bench: run a maneuver of a motorcycle model on the test track");
    ride->fallthrough();  // --content and the other common options may follow `ride`
    ride->add_option("--model", args->model, "Model: " + ModelList());
    ride->add_option("--maneuver", args->maneuver, "Maneuver: " + ManeuverList());
    ride->add_flag("--json", args->json, "Print one JSON object");
    ride->add_flag("--all", args->all, "Run every maneuver of every model and print a table");
    // opts and exitCode are captured by reference and must outlive the parsing. The content
    // directory is worked out in here because at registration the options have not been read yet.
    ride->callback([args, &opts, &exitCode] {
        const std::string dir = ContentDir(opts);
        // --all wins: a --model or --maneuver given with it is ignored.
        if (args->all) {
            exitCode = RunAll(dir, args->json);
            return;
        }
        if (args->model.empty() || args->maneuver.empty()) {
            std::cerr << "quirandel ride: give --model and --maneuver, or --all\n  models: " << ModelList()
                      << "\n  maneuvers: " << ManeuverList() << "\n";
            exitCode = 2;
            return;
        }
        exitCode = RunOne(dir, *args);
    });
}

}  // namespace quirandel::app
