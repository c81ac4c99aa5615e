/*
 * Reads the exhaust voices from JSON and checks them in stages, collecting problems in a list so
 * that one run can report many. Load turns each entry into a record and looks at single values;
 * Check then tests how the values of a voice, and the voices among themselves, fit together.
 * CheckExhaustsOf looks up the voice of each exhaust by name through Find. CheckAll runs these in
 * that order over the models.
 */
#include "content/audio/ExhaustVoiceCatalogue.h"

#include <algorithm>
#include <set>

#include "content/bike/PartCatalogue.h"
#include "content/catalog/JsonReader.h"
#include "save/Motos.h"

namespace quirandel::content {

namespace {

using nlohmann::json;
using Need = JsonReader::Need;

constexpr size_t kMaxPattern = 8;     // pulses in one engine cycle
constexpr size_t kMaxHarmonics = 12;  // overtones above the pitch
// Loops are one second long and sampled at 44.1 kHz: the rates stay well inside what they can carry.
constexpr float kHighestTone = 20000.0f;
// At 400 pulses a second one pulse still has about 110 samples (44100 / 400). A pitch of 4000 Hz
// leaves room for four overtones, since 4000 * 5 just reaches kHighestTone.
constexpr float kMaxFiring = 400.0f, kMaxPitch = 4000.0f, kMaxLowpass = 16000.0f, kMaxCuts = 40.0f;

// A list of at most `most` numbers in [0, hi]; bad entries are problems and dropped.
std::vector<float> Strengths(JsonReader& r, const json& obj, const std::string& path, const char* key,
                             size_t most, float hi, std::vector<float> fallback) {
    const json* list = r.Array(obj, path, key, Need::Required);
    if (!list) return fallback;
    const std::string p = JsonReader::Join(path, key);
    // A list that is too long is refused whole, not cut: nine pulses where eight are allowed give
    // one problem and the fallback.
    if (list->size() > most) {
        r.Problem(p, "has more than " + std::to_string(most) + " entries");
        return fallback;
    }
    std::vector<float> out;
    for (size_t i = 0; i < list->size(); ++i) {
        const json& v = (*list)[i];
        // The type is tested first because get<double>() throws on a string or an object.
        if (!v.is_number() || v.get<double>() < 0.0 || v.get<double>() > hi) {
            r.Problem(JsonReader::Join(p, i),
                      "must be a number between 0 and " + std::to_string(static_cast<int>(hi)));
            // Later entries move up: harmonics [0.5, -1, 0.25] become {0.5, 0.25}, so 0.25 then
            // counts for the 3rd multiple of the pitch.
            continue;
        }
        out.push_back(v.get<float>());
    }
    return out;
}

LoopVoice ReadLoop(JsonReader& r, const json& voice, const std::string& path, const char* key) {
    LoopVoice v;
    const json* loop = r.Object(voice, path, key, Need::Required);
    if (!loop) return v;
    const std::string p = JsonReader::Join(path, key);
    v.firing = r.Number(*loop, p, "firing", v.firing, 1.0f, kMaxFiring, Need::Required);
    v.pattern = Strengths(r, *loop, p, "pattern", kMaxPattern, 2.0f, v.pattern);
    v.pitch = r.Number(*loop, p, "pitch", v.pitch, 20.0f, kMaxPitch, Need::Required);
    v.harmonics = Strengths(r, *loop, p, "harmonics", kMaxHarmonics, 2.0f, v.harmonics);
    v.noise = r.Number(*loop, p, "noise", v.noise, 0.0f, 1.0f, Need::Required);
    v.rasp = r.Number(*loop, p, "rasp", v.rasp, 0.0f, 1.0f, Need::Required);
    v.lowpass = r.Number(*loop, p, "lowpass", v.lowpass, 50.0f, kMaxLowpass, Need::Required);
    // Jitter and cuts are the two values a loop may leave out; the others are required.
    v.jitter = r.Number(*loop, p, "jitter", v.jitter, 0.0f, 0.3f);
    v.cuts = r.Number(*loop, p, "cuts", 0.0f, 0.0f, kMaxCuts);
    return v;
}

// Tests what the range of a single number can't show. The first harmonic is already the 2nd
// multiple, hence size + 1: a pitch of 2000 Hz with 12 harmonics reaches 26000 Hz and is reported,
// while 1500 Hz reaches 19500 and passes.
void CheckLoop(const LoopVoice& v, const std::string& path, ContentProblems& problems) {
    const std::string file = ExhaustVoiceCatalogue::kFile;
    // True for an empty pattern too, which Strengths lets through.
    if (std::none_of(v.pattern.begin(), v.pattern.end(), [](float s) { return s > 0.0f; }))
        problems.push_back(
            {file, path + "/pattern", "needs at least one pulse above 0, or the loop is silent"});
    // Overtones above what the clip's rate can carry fold back as false, lower notes.
    if (v.pitch * static_cast<float>(v.harmonics.size() + 1) > kHighestTone)
        problems.push_back({file, path + "/harmonics", "its highest overtone lies above 20000 Hz"});
    // Three pulses a second can't play a pattern of four even once within the one-second loop.
    if (v.firing < static_cast<float>(v.pattern.size()))
        problems.push_back(
            {file, path + "/firing", "fires less than once per pulse of the pattern in a second"});
}

}  // namespace

bool ExhaustVoiceCatalogue::Load(const std::string& contentDir, std::vector<ExhaustVoice>& out,
                                 ContentProblems& problems) {
    JsonReader r(kFile, &problems);
    json doc;
    // `out` keeps its old contents when the file can't be read. After this point the result is
    // true even if problems were found, so callers must look at `problems` too.
    if (!r.Load(contentDir + "/" + kFile, doc)) return false;
    out.clear();
    const json* voices = r.Array(doc, "", "voices", Need::Required);
    if (!voices) return true;
    for (size_t i = 0; i < voices->size(); ++i) {
        const std::string p = JsonReader::Join("/voices", i);
        const json& j = (*voices)[i];
        ExhaustVoice v;
        v.id = r.Integer(j, p, "id", -1, Need::Required);
        v.name = r.String(j, p, "name", Need::Required);
        v.idle = ReadLoop(r, j, p, "idle");
        v.high = ReadLoop(r, j, p, "high");
        v.limiter = ReadLoop(r, j, p, "limiter");
        // A voice with bad values is still added, so its position stays equal to its index in the
        // file and the paths Check builds point at the right entry.
        out.push_back(std::move(v));
    }
    return true;
}

void ExhaustVoiceCatalogue::Check(const std::vector<ExhaustVoice>& voices, ContentProblems& problems) {
    std::set<std::string> names;
    for (size_t i = 0; i < voices.size(); ++i) {
        const ExhaustVoice& v = voices[i];
        const std::string p = JsonReader::Join("/voices", i);
        if (v.id != static_cast<int>(i))
            problems.push_back({kFile, p + "/id",
                                "ids follow the catalogue order: expected " + std::to_string(i) + ", found " +
                                    std::to_string(v.id) + " (voices are only appended)"});
        // Empty names stay out of the set, so two nameless voices are not also reported as
        // duplicates.
        if (v.name.empty()) problems.push_back({kFile, p + "/name", "a voice needs a name"});
        else if (!names.insert(v.name).second)
            problems.push_back({kFile, p + "/name", "\"" + v.name + "\" is used twice"});
        CheckLoop(v.idle, p + "/idle", problems);
        CheckLoop(v.high, p + "/high", problems);
        CheckLoop(v.limiter, p + "/limiter", problems);
        // Equal rates fail too. If both loops are missing, both keep the default of 16 and this is
        // reported as well.
        if (v.high.firing <= v.idle.firing)
            problems.push_back(
                {kFile, p + "/high/firing", "the high-rpm loop must fire faster than the idle loop"});
        if (v.limiter.cuts < 1.0f)
            problems.push_back(
                {kFile, p + "/limiter/cuts", "the limiter loop cuts the ignition at least once a second"});
    }
}

void ExhaustVoiceCatalogue::CheckExhaustsOf(const PartCatalogue& parts,
                                            const std::vector<ExhaustVoice>& voices,
                                            ContentProblems& problems) {
    // The exhausts are the first category, and front() on an empty list would be undefined.
    if (parts.categories.empty()) return;
    const std::string file = PartCatalogueFile(parts.moto);
    const auto& exhausts = parts.categories.front();
    for (size_t i = 0; i < exhausts.size(); ++i) {
        const PartCatalogue::Item& item = exhausts[i];
        const std::string& voice = item.voice.empty() ? item.name : item.voice;
        if (Find(voices, voice)) continue;
        const std::string p = JsonReader::Join(std::string("/categories/") + PartCategories().front(), i);
        problems.push_back(
            {file, p + (item.voice.empty() ? "/name" : "/voice"), "no voice \"" + voice + "\" in " + kFile});
    }
}

// Exact comparison, first match. The pointer leads into `voices`, so it must not be kept once that
// vector grows or is destroyed.
const ExhaustVoice* ExhaustVoiceCatalogue::Find(const std::vector<ExhaustVoice>& voices,
                                                const std::string& name) {
    for (const ExhaustVoice& v : voices)
        if (v.name == name) return &v;
    return nullptr;
}

std::string ExhaustVoiceCatalogue::CheckAll(const std::string& contentDir, ContentProblems& problems) {
    std::vector<ExhaustVoice> voices;
    if (!Load(contentDir, voices, problems)) return "";
    Check(voices, problems);
    for (int m = 0; m < Save::kMotoCount; ++m) {
        PartCatalogue parts;
        ContentProblems ownProblems;  // the parts catalogues' own check reports these
        if (LoadPartCatalogue(contentDir, static_cast<Save::Motos>(m), parts, ownProblems))
            CheckExhaustsOf(parts, voices, problems);
    }
    return std::to_string(voices.size()) + " exhaust voices";
}

}  // namespace quirandel::content
