/*
 * Checks that the exhaust a motorcycle wears decides which clips its three engine sources play,
 * and that faulty voice data is reported with file and path. A catalogue item leads by name to an
 * ExhaustVoice, ExhaustClips turns that into idle, high and limiter clips, and Modificacoes_Bike
 * puts them on the sources. Expected and actual clips are compared by identity, which works
 * because equal loops share one clip. The tests of broken data need no scene and work on the
 * loaded voices and catalogues directly.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../platform/TempDir.h"
#include "bike/BikeController.h"
#include "bike/Modificacoes_Bike.h"
#include "content/GameScene.h"
#include "content/audio/ExhaustClips.h"
#include "content/audio/ExhaustVoiceCatalogue.h"
#include "content/bike/MotoBuilder.h"
#include "content/bike/MotoModel.h"
#include "content/bike/MotoSoundBuilder.h"
#include "content/bike/PartCatalogue.h"
#include "engine/audio/AudioSource.h"
#include "engine/loop/World.h"
#include "engine/scene/Ref.h"
#include "save/CloudVariables.h"

using namespace engine;
using namespace quirandel::content;
using nlohmann::json;

namespace {

// Puts one problem on each line, so comparing with "" both demands an empty list and prints
// whatever was found.
std::string Lines(const ContentProblems& problems) {
    std::string out;
    for (const ContentProblem& p : problems) out += p.ToString() + "\n";
    return out;
}

// Reads the voice file anew on each call. Results of separate calls still lead to the same clips,
// since clips are shared by the content of their loops. The checks are EXPECTs because ASSERT
// cannot be used in a function that returns a value.
std::vector<ExhaustVoice> ShippedVoices() {
    std::vector<ExhaustVoice> voices;
    ContentProblems problems;
    EXPECT_TRUE(ExhaustVoiceCatalogue::Load(QUIRANDEL_CONTENT_DIR, voices, problems));
    EXPECT_EQ(Lines(problems), "");
    return voices;
}

// One model's motorcycle with its parts catalogue and exhaust voices, as the game scene builds it.
struct VoicedMoto {
    // A failed ASSERT in the lambda leaves only the lambda, not the constructor, so `parts` can
    // still be null afterwards. With `saved` null the motorcycle starts from a fresh record.
    explicit VoicedMoto(Save::Motos m, const Save::DadosMoto* saved = nullptr) {
        world.BuildScene("garage", [&](Scene& s) {
            s.CreateObject("CloudVariables")->AddComponent<Save::CloudVariables>();
            MotoModel model;
            std::string error;
            ASSERT_TRUE(LoadMotoModel(QUIRANDEL_CONTENT_DIR, m, model, error)) << error;
            MotoObjects moto = BuildMoto(s, model, {0, 0, 0});
            ContentProblems problems;
            ASSERT_TRUE(LoadPartCatalogue(QUIRANDEL_CONTENT_DIR, m, catalogue, problems));
            parts = moto.root->GetComponent<Modificacoes_Bike>();
            BuildPartCatalogue(s, moto, model, catalogue, *parts);
            GiveExhaustVoices(*parts, catalogue, ShippedVoices());
        });
        // The record as a loaded save leaves it, before the motorcycle's first frame.
        if (saved) Save::CloudVariables::SetInformacoesMoto(m, *saved);
        // The first frame must come after the record is set, because the worn exhaust is read from
        // it by the time this frame ends.
        world.Frame(0.02f);
    }
    // The clips the three engine sources play now.
    ExhaustClips::Set Playing() const {
        const AudiosSources& a = parts->audiosSources;
        return {a.UniversalSound->clip, a.highRPMAudio->clip, a.corteRPMAudio->clip};
    }
    // What the exhaust at `index` should sound like, from the voice file.
    ExhaustClips::Set VoiceOf(size_t index) const {
        // Exhausts are the first category, and their order is taken to match `canos`, so one index
        // serves both.
        const PartCatalogue::Item& item = catalogue.categories.front()[index];
        const std::vector<ExhaustVoice> voices = ShippedVoices();
        // An item may name its voice; if that field is empty, its own name is looked up instead.
        // An exhaust "Turbo" without a voice therefore needs a voice called "Turbo".
        const ExhaustVoice* v =
            ExhaustVoiceCatalogue::Find(voices, item.voice.empty() ? item.name : item.voice);
        EXPECT_NE(v, nullptr) << item.name;
        // For an unknown voice an empty set comes back after the failure is recorded, so the
        // caller's comparison runs without following a null pointer.
        return v ? ExhaustClips::Of(*v) : ExhaustClips::Set{};
    }

    World world;
    PartCatalogue catalogue;
    Modificacoes_Bike* parts = nullptr;
};

// Compares which clips are used, not their samples. All three must match, so a swap that misses
// one source counts as different.
bool Same(const ExhaustClips::Set& a, const ExhaustClips::Set& b) {
    return a.idle == b.idle && a.high == b.high && a.limiter == b.limiter;
}

}  // namespace

TEST(ExhaustVoices, theShippedVoicesAndEveryModelsExhaustsAreSound) {
    ContentProblems problems;
    // CheckAll returns a text that is empty when the voices cannot be read, so both the result and
    // the problem list have to be looked at.
    EXPECT_NE(ExhaustVoiceCatalogue::CheckAll(QUIRANDEL_CONTENT_DIR, problems), "");
    EXPECT_EQ(Lines(problems), "");
}

TEST(ExhaustVoices, wearingAnotherExhaustSwapsTheClipsEverySourcePlays) {
    for (int m = 0; m < Save::kMotoCount; ++m) {
        SCOPED_TRACE(MotoName(static_cast<Save::Motos>(m)));
        VoicedMoto bike(static_cast<Save::Motos>(m));
        ASSERT_NE(bike.parts, nullptr);
        // With fewer than two exhausts there would be no swap to test.
        ASSERT_GE(bike.parts->canos.size(), 2u);
        EXPECT_TRUE(Same(bike.Playing(), bike.VoiceOf(0))) << "the first exhaust is worn on a fresh record";
        std::vector<ExhaustClips::Set> heard;
        for (size_t k = 0; k < bike.parts->canos.size(); ++k) {
            SCOPED_TRACE(bike.parts->canos[k].nomedoCano);
            // Setting the name only selects the exhaust; SetarPadrao then applies it to the
            // sources. The order matters, as the clips are compared right after the call.
            bike.parts->StrCano = bike.parts->canos[k].nomedoCano;
            bike.parts->SetarPadrao();
            EXPECT_TRUE(Same(bike.Playing(), bike.VoiceOf(k)));
            // The right clip is not enough: a source left stopped by the swap would be silent.
            for (AudioSource* s : {bike.parts->audiosSources.UniversalSound.get(),
                                   bike.parts->audiosSources.highRPMAudio.get(),
                                   bike.parts->audiosSources.corteRPMAudio.get()})
                EXPECT_TRUE(s->isPlaying()) << s->gameObject().name;
            // Compares with every exhaust tried before on this model, loop by loop. Two exhausts
            // that share even a single clip fail, although Same would already call them different.
            for (const ExhaustClips::Set& before : heard) {
                EXPECT_NE(bike.Playing().idle, before.idle);
                EXPECT_NE(bike.Playing().high, before.high);
                EXPECT_NE(bike.Playing().limiter, before.limiter);
            }
            // Added only after the comparison, or the exhaust would be compared with itself.
            heard.push_back(bike.Playing());
        }
    }
}

TEST(ExhaustVoices, aSavedExhaustIsHeardFromTheFirstFrame) {
    Save::DadosMoto saved;
    saved.currentCanos = "Dimensional";
    // The flags follow the order of the exhausts: the third is set to go with "Dimensional" at
    // index 2, and the second stays false.
    saved.canos = {true, false, true};
    for (Save::Motos m : {Save::Motos::Fan125, Save::Motos::Mobilete, Save::Motos::Hornet2014}) {
        SCOPED_TRACE(MotoName(m));
        VoicedMoto bike(m, &saved);
        // Ties the saved name to index 2, without which VoiceOf(2) below could describe another
        // exhaust.
        ASSERT_EQ(bike.parts->canos[2].nomedoCano, "Dimensional");
        EXPECT_TRUE(Same(bike.Playing(), bike.VoiceOf(2)));
    }
}

TEST(ExhaustVoices, modelsNamingTheSameVoiceShareItsClipsAndOthersSoundTheirOwn) {
    // Each motorcycle has a world of its own, so equal clips on two of them show that sharing
    // reaches beyond one scene.
    VoicedMoto fan(Save::Motos::Fan125), start(Save::Motos::Start), hornet(Save::Motos::Hornet2010);
    EXPECT_TRUE(Same(fan.Playing(), start.Playing()));
    EXPECT_NE(fan.Playing().idle, hornet.Playing().idle);
}

TEST(ExhaustVoices, brokenVoiceEntriesAreReportedWithFileAndPath) {
    // The base document that each case changes in one place. Its numbers leave room for that: idle
    // fires at 16 and high at 60, so lowering high to 10 breaks the rule that high must be faster.
    const json good = json::parse(R"({"voices": [{"id": 0, "name": "Original",
        "idle": {"firing": 16, "pattern": [1], "pitch": 70, "harmonics": [0.5], "noise": 0.3, "rasp": 0, "lowpass": 900},
        "high": {"firing": 60, "pattern": [1], "pitch": 120, "harmonics": [0.5], "noise": 0.4, "rasp": 0, "lowpass": 2400},
        "limiter": {"firing": 70, "pattern": [1], "pitch": 130, "harmonics": [0.5], "noise": 0.5, "rasp": 0,
                    "lowpass": 2600, "cuts": 14}}]})");
    struct Case {
        const char* what;
        const char* pointer;  // the field to change, or "" to change nothing but add a second voice
        // Null removes the field named by the pointer, and any other value replaces it. It is
        // ignored when the pointer is empty.
        json value;
        const char* path;
        const char* words;
    };
    const Case cases[] = {
        {"pitch out of range", "/voices/0/idle/pitch", 9000, "/voices/0/idle/pitch", "between"},
        {"noise above 1", "/voices/0/high/noise", 1.5, "/voices/0/high/noise", "between"},
        {"a text for a number", "/voices/0/limiter/lowpass", "alto", "/voices/0/limiter/lowpass", "number"},
        {"a missing loop", "/voices/0/limiter", nullptr, "/voices/0/limiter", "missing"},
        {"a harmonic below 0", "/voices/0/idle/harmonics", json::array({0.5, -1}),
         "/voices/0/idle/harmonics/1", "between"},
        {"overtones past the clip's rate", "/voices/0/high",
         json::parse(
             R"({"firing": 60, "pattern": [1], "pitch": 3000, "harmonics": [1, 1, 1, 1, 1, 1], "noise": 0,
                         "rasp": 0, "lowpass": 9000})"),
         "/voices/0/high/harmonics", "above 20000"},
        {"a silent pattern", "/voices/0/idle/pattern", json::array({0, 0}), "/voices/0/idle/pattern",
         "silent"},
        {"too long a pattern", "/voices/0/idle/pattern", json(std::vector<int>(9, 1)),
         "/voices/0/idle/pattern", "more than"},
        {"high slower than idle", "/voices/0/high/firing", 10, "/voices/0/high/firing", "faster"},
        {"a limiter that never cuts", "/voices/0/limiter/cuts", 0, "/voices/0/limiter/cuts",
         "cuts the ignition"},
        {"an id out of order", "/voices/0/id", 3, "/voices/0/id", "expected 0"},
        {"no name", "/voices/0/name", "", "/voices/0/name", "needs a name"},
        {"a name used twice", "", nullptr, "/voices/1/name", "used twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json doc = good;
        // Must be tested before the null check, because the case with the empty pointer has a null
        // value too.
        if (std::string(c.pointer).empty()) {
            json copy = doc["voices"][0];
            // The copy gets the id of its position, 1, so that the repeated name is its only
            // fault. The report belongs to the second voice, at /voices/1/name.
            copy["id"] = 1;
            doc["voices"].push_back(copy);
        } else if (c.value.is_null()) {
            json::json_pointer at(c.pointer);
            // A key is erased through the object that holds it: "/voices/0/limiter" splits into
            // the parent "/voices/0" and the key "limiter".
            doc[at.parent_pointer()].erase(at.back());
        } else {
            doc[json::json_pointer(c.pointer)] = c.value;
        }
        TempDir dir;
        WriteAll(dir / ExhaustVoiceCatalogue::kFile, doc.dump());
        std::vector<ExhaustVoice> voices;
        ContentProblems problems;
        // Load is expected to succeed even on these entries: false would mean the file as a whole
        // was unusable. Faults in single fields go into the list, to which Check then adds, so the
        // search below covers both.
        ASSERT_TRUE(ExhaustVoiceCatalogue::Load(dir.path.string(), voices, problems));
        ExhaustVoiceCatalogue::Check(voices, problems);
        bool found = false;
        for (const ContentProblem& p : problems) {
            // Holds for every problem, including those that are only side effects of the change.
            EXPECT_EQ(p.file, "exhausts.json");
            found = found || (p.path == c.path && p.message.find(c.words) != std::string::npos);
        }
        EXPECT_TRUE(found) << Lines(problems);
    }
}

TEST(ExhaustVoices, anUnreadableVoiceFileAndExhaustsWithoutAVoiceAreReported) {
    TempDir dir;
    WriteAll(dir / ExhaustVoiceCatalogue::kFile, "{ \"voices\": [");
    ContentProblems problems;
    // The text breaks off inside the list, so nothing can be parsed: the result is empty and the
    // reason is in the problems.
    EXPECT_EQ(ExhaustVoiceCatalogue::CheckAll(dir.path.string(), problems), "");
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems.front().file, "exhausts.json");

    PartCatalogue parts;
    parts.moto = Save::Motos::Pan160;
    parts.categories.assign(PartCategories().size(), {});
    // Three ways to find a voice: "Original" matches by its own name, "Turbo" has no voice of that
    // name, and "Esportivo" names a voice that does not exist. The path tells the last two apart,
    // ending in /name where the item's name was looked up and in /voice where the explicit field
    // was.
    parts.categories[0].resize(3);
    parts.categories[0][0].name = "Original";
    parts.categories[0][1].name = "Turbo";
    parts.categories[0][2].name = "Esportivo";
    parts.categories[0][2].voice = "Nenhuma";
    const std::vector<ExhaustVoice> voices = ShippedVoices();
    // Drops the parse problem from above, since the next comparison covers the whole list.
    problems.clear();
    ExhaustVoiceCatalogue::CheckExhaustsOf(parts, voices, problems);
    EXPECT_EQ(Lines(problems),
              "catalogues/Pan160.json: /categories/Canos/1/name: no voice \"Turbo\" in exhausts.json\n"
              "catalogues/Pan160.json: /categories/Canos/2/voice: no voice \"Nenhuma\" in exhausts.json\n");
}

TEST(ExhaustVoices, theGameScenesMotorcycleSoundsWithTheVoicesOfItsExhausts) {
    World world;
    std::string errors;
    world.BuildScene("game", [&](Scene& s) { BuildGameScene(s, QUIRANDEL_CONTENT_DIR, &errors); });
    world.Frame(0.02f);
    ASSERT_EQ(errors, "");
    Modificacoes_Bike* parts = Modificacoes_Bike::Instance;
    ASSERT_NE(parts, nullptr);
    ASSERT_NE(parts->Moto(), nullptr);
    PartCatalogue catalogue;
    ContentProblems problems;
    // Loads the catalogue of whichever model the scene put in place, so the test does not depend
    // on a particular motorcycle.
    ASSERT_TRUE(LoadPartCatalogue(QUIRANDEL_CONTENT_DIR, parts->Moto()->Moto, catalogue, problems));
    const std::vector<ExhaustVoice> voices = ShippedVoices();
    ASSERT_EQ(parts->canos.size(), catalogue.categories.front().size());
    // Index 1 comes first, so that going back to 0 is a real change. Starting with 0, the clips
    // could simply be those left from building the scene.
    for (size_t k : {size_t{1}, size_t{0}}) {
        const PartCatalogue::Item& item = catalogue.categories.front()[k];
        SCOPED_TRACE(item.name);
        parts->StrCano = item.name;
        parts->SetarPadrao();
        const ExhaustVoice* v =
            ExhaustVoiceCatalogue::Find(voices, item.voice.empty() ? item.name : item.voice);
        ASSERT_NE(v, nullptr);
        const ExhaustClips::Set want = ExhaustClips::Of(*v);
        EXPECT_EQ(parts->audiosSources.UniversalSound->clip, want.idle);
        EXPECT_EQ(parts->audiosSources.highRPMAudio->clip, want.high);
        EXPECT_EQ(parts->audiosSources.corteRPMAudio->clip, want.limiter);
    }
}
