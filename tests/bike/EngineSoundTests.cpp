/*
 * Drives the motorcycle's engine and skid sounds by writing the riding state and reading what the
 * audio sources do after a frame. Most tests use SoundBench, where rpm, gear, speed, grip and
 * brake are set by hand, so each frame has one exact expected result. The first frame activates
 * the sound and queues the start one-shot, so tests that count later one-shots run that frame and
 * empty the queue first. The last two tests use the real riding rig and the whole game scene
 * instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bike/BikeController.h"
#include "bike/ControlHub.h"
#include "bike/InputNames.h"
#include "bike/Modificacoes_Bike.h"
#include "bike/ReferenciaMoto.h"
#include "content/GameScene.h"
#include "content/audio/EngineSoundSynth.h"
#include "content/bike/MotoModel.h"
#include "content/bike/MotoSoundBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/loop/World.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Toggle.h"
#include "game/Interface.h"

using namespace engine;
using quirandel::content::BuildMotoSound;
using quirandel::content::EngineSoundSynth;
using quirandel::content::MotoObjects;

namespace {

constexpr float kMaxRpm = 8000.0f;
constexpr float kBrakePower = 300.0f;
constexpr float kFrame = 0.02f;

// A motorcycle reduced to what its sound reads: the riding state (left still, so only the test
// moves it), two wheel colliders, the exhaust part, and the sound built on them.
struct SoundBench {
    SoundBench() {
        world.BuildScene("sound", [&](Scene& s) {
            hub = s.CreateObject("GameSystems")->AddComponent<ControlHub>();
            Object* root = s.CreateObject("Moto");
            bike = root->AddComponent<BikeController>();
            bike->SetEnabled(false);
            bike->ligada = true;
            bike->MaxEngineRPM = kMaxRpm;
            bike->frontBrakePower = kBrakePower;
            bike->CurrentGear = 1;
            front = Wheel(s, *root, "coll_front_wheel");
            rear = Wheel(s, *root, "coll_rear_wheel");
            bike->coll_frontWheel = Ref<WheelCollider>(front);
            bike->coll_rearWheel = Ref<WheelCollider>(rear);
            Object* visuals = s.CreateObject("Visuals", &root->transform());
            s.CreateObject("exhaust", &visuals->transform());
            MotoObjects moto;
            moto.root = root;
            moto.controller = bike;
            // Built last, when the hub, both wheels and the exhaust are already in the scene and
            // the moto's root and controller are filled in.
            sound = BuildMotoSound(s, moto);
        });
    }
    static WheelCollider* Wheel(Scene& s, Object& root, const std::string& name) {
        auto* w = s.CreateObject(name, &root.transform())->AddComponent<WheelCollider>();
        // Switched off like the controller, because the tests write the wheel's stiffness and
        // brake torque themselves.
        w->SetEnabled(false);
        return w;
    }
    void Frame() { world.Frame(kFrame); }
    AudioSource& idle() const { return *sound->audiosSources.UniversalSound; }
    AudioSource& high() const { return *sound->audiosSources.highRPMAudio; }
    AudioSource& limiter() const { return *sound->audiosSources.corteRPMAudio; }
    AudioSource& skid() const { return *sound->audiosSources.skidSound; }
    // Names of the one-shots asked of the idle source since the last call.
    std::vector<std::string> OneShots() const {
        // TakeOneShots empties the queue, so a call whose result is ignored serves to throw away
        // what was queued so far.
        std::vector<std::string> names;
        for (const auto& shot : idle().TakeOneShots()) names.push_back(shot.clip->name);
        return names;
    }

    World world;
    ControlHub* hub = nullptr;
    BikeController* bike = nullptr;
    WheelCollider* front = nullptr;
    WheelCollider* rear = nullptr;
    Modificacoes_Bike* sound = nullptr;
};

using Names = std::vector<std::string>;

}  // namespace

TEST(EngineSound, firstActivationStartsTheEngineWithTheShownExhaustsLoopsAndNoGearClick) {
    SoundBench b;
    // A second exhaust, not worn: its clips must not be heard.
    Object* spare = b.world.scene().CreateObject("spareExhaust");
    // Being inactive is what marks this exhaust as not worn; its clips are complete, so a wrong
    // choice would show up as "otherIdle" in the names below.
    spare->SetActive(false);
    auto other = AudioClip::Create("otherIdle", std::vector<float>(100, 0.1f), 44100);
    b.sound->canos.push_back(Canos{"", Ref<Object>(spare), other, other, other});
    b.Frame();
    // The list must match exactly: the start sound alone. The bike is already in gear 1, and
    // taking that gear over must not count as a change.
    EXPECT_EQ(b.OneShots(), Names{EngineSoundSynth::kStart});
    EXPECT_EQ(b.idle().clip->name, EngineSoundSynth::kIdle);
    EXPECT_EQ(b.high().clip->name, EngineSoundSynth::kHigh);
    EXPECT_EQ(b.limiter().clip->name, EngineSoundSynth::kLimiter);
    for (AudioSource* s : {&b.idle(), &b.high(), &b.limiter()}) {
        EXPECT_TRUE(s->isPlaying()) << s->gameObject().name;
        EXPECT_TRUE(s->loop) << s->gameObject().name;
    }
    EXPECT_EQ(b.sound->lastGear, 1);
    b.Frame();
    EXPECT_TRUE(b.OneShots().empty());
}

// The engine is muted by volume and not by stopping the sources. The speeds run from standstill to
// twice the maximum, so both the range below the limiter and the one above it are covered.
TEST(EngineSound, theEngineOffMutesTheThreeLoopsWhateverTheRpmAndLeavesThemRunning) {
    for (float rpm : {0.0f, 4000.0f, kMaxRpm, 2.0f * kMaxRpm}) {
        SCOPED_TRACE(rpm);
        SoundBench b;
        b.bike->ligada = false;
        b.bike->EngineRPM = rpm;
        b.Frame();
        b.Frame();
        for (AudioSource* s : {&b.idle(), &b.high(), &b.limiter()}) {
            EXPECT_EQ(s->volume(), 0.0f) << s->gameObject().name;
            EXPECT_TRUE(s->isPlaying()) << s->gameObject().name;
        }
    }
}

TEST(EngineSound, theThreeLoopsAreMixedFromTheEngineSpeedWithTheLimiterFromTheMaximumUp) {
    struct Case {
        const char* what;
        float maxRpm, rpm;
        float idlePitch, idleVolume, highPitch, highVolume;
        float limiterAfter;  // limiter pitch and volume after one frame from 0.5
    };
    // Share of the way to its target that the limiter loop covers in one frame: 0.16 when it
    // swells, 0.2 when it fades. Below the limiter 0.5 goes to 0.4. At the maximum the target is
    // the ratio 1, giving 0.58; at 12000 of 8000 rpm it is 1.5, giving 0.66.
    const float rise = kFrame * 8.0f, fall = kFrame * 10.0f;
    // The ratio is rpm divided by the maximum, without its sign. The idle pitch is 1 plus the
    // ratio and its volume 1 minus the ratio, not below 0; the high loop takes the ratio as its
    // pitch. Its volume follows the ratio too until the limiter is reached, where it drops from
    // almost 1 to 0.5.
    const Case cases[] = {
        {"idle", kMaxRpm, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.5f - 0.5f * fall},
        {"half way", kMaxRpm, 4000.0f, 1.5f, 0.5f, 0.5f, 0.5f, 0.5f - 0.5f * fall},
        {"reversing counts by size", kMaxRpm, -4000.0f, 1.5f, 0.5f, 0.5f, 0.5f, 0.5f - 0.5f * fall},
        {"just below the limiter", kMaxRpm, 7999.0f, 1.0f + 7999.0f / kMaxRpm, 1.0f - 7999.0f / kMaxRpm,
         7999.0f / kMaxRpm, 7999.0f / kMaxRpm, 0.5f - 0.5f * fall},
        {"on the limiter", kMaxRpm, kMaxRpm, 2.0f, 0.0f, 1.0f, 0.5f, 0.5f + 0.5f * rise},
        {"past the limiter", kMaxRpm, 12000.0f, 2.5f, 0.0f, 1.5f, 1.0f, 0.5f + 1.0f * rise},
        // A model without a maximum would divide by zero: it sounds at idle, any rpm counting as
        // the limiter with a ratio of 0.
        {"no maximum", 0.0f, 3000.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.5f - 0.5f * rise},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoundBench b;
        // The first frame uses up the activation. The limiter is then put at 0.5 by hand, so the
        // second frame shows exactly one step from a known value.
        b.Frame();
        b.bike->MaxEngineRPM = c.maxRpm;
        b.bike->EngineRPM = c.rpm;
        b.limiter().pitch = 0.5f;
        b.limiter().SetVolume(0.5f);
        b.Frame();
        EXPECT_FLOAT_EQ(b.idle().pitch, c.idlePitch);
        EXPECT_FLOAT_EQ(b.idle().volume(), c.idleVolume);
        EXPECT_FLOAT_EQ(b.high().pitch, c.highPitch);
        EXPECT_FLOAT_EQ(b.high().volume(), c.highVolume);
        EXPECT_FLOAT_EQ(b.limiter().pitch, c.limiterAfter);
        EXPECT_FLOAT_EQ(b.limiter().volume(), c.limiterAfter);
    }
}

TEST(EngineSound, theLimiterLoopSwellsInOnTheLimiterAndFadesOutBelowIt) {
    SoundBench b;
    b.bike->EngineRPM = kMaxRpm;
    // Each frame leaves 0.84 of the gap when swelling and 0.8 when fading. After 100 frames far
    // less than the tolerance of 0.001 remains.
    for (int i = 0; i < 100; ++i) b.Frame();
    EXPECT_NEAR(b.limiter().volume(), 1.0f, 1e-3f);
    b.bike->EngineRPM = 2000.0f;
    for (int i = 0; i < 100; ++i) b.Frame();
    EXPECT_NEAR(b.limiter().volume(), 0.0f, 1e-3f);
    EXPECT_NEAR(b.limiter().pitch, 0.0f, 1e-3f);
}

TEST(EngineSound, aGearChangeClicksOnceEvenAtAStandstill) {
    SoundBench b;
    b.Frame();
    // Throws away the start sound of the activation, so the gear click stands alone in the next
    // list.
    b.OneShots();
    b.bike->bikeSpeed = 0.0f;
    b.bike->CurrentGear = 2;
    b.Frame();
    EXPECT_EQ(b.OneShots(), Names{EngineSoundSynth::kGear});
    b.Frame();
    EXPECT_TRUE(b.OneShots().empty());
    // The new gear has been remembered, which is why the frame before stayed silent.
    EXPECT_EQ(b.sound->lastGear, 2);
}

TEST(EngineSound, holdingRestartReplaysTheStartInEveryFrame) {
    SoundBench b;
    b.Frame();
    b.OneShots();
    const uint64_t before = b.idle().playCount();
    b.hub->restartBike = true;
    for (int i = 1; i <= 3; ++i) {
        b.Frame();
        EXPECT_EQ(b.OneShots(), Names{EngineSoundSynth::kStart}) << "frame " << i;
        // The idle loop itself is started again too, once per frame, and not just the one-shot.
        EXPECT_EQ(b.idle().playCount(), before + static_cast<uint64_t>(i));
    }
    b.hub->restartBike = false;
    b.Frame();
    EXPECT_TRUE(b.OneShots().empty());
}

TEST(EngineSound, theSkidSoundFollowsTheSlidingRearAndTheLockedFrontAboveWalkingPace) {
    struct Step {
        float speed, rearStiffness, frontTorque;
        bool playing;
        // Counted over all steps of a case, since they share one bench. It tells a skid that runs
        // on from one that is started afresh in every frame, which isPlaying alone cannot show.
        int starts;  // times the skid has been started so far
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    const float full = kBrakePower;
    // The steps close in on the limits from both sides: a stiffness of 0.3 slides and 0.5 grips,
    // speed 1 is silent and 5 sounds, and a brake torque of 300 locks the front while 289 does
    // not.
    const Case cases[] = {
        {"a rear slide at walking pace stays silent", {{1.0f, 0.3f, 0.0f, false, 0}}},
        {"a rear slide sounds until the speed falls to 1, and again once faster",
         {{20.0f, 0.3f, 0.0f, true, 1},
          {15.0f, 0.3f, 0.0f, true, 1},
          {1.0f, 0.3f, 0.0f, false, 1},
          {5.0f, 0.3f, 0.0f, true, 2}}},
        {"a rear slide sounds until the grip is back",
         {{20.0f, 0.3f, 0.0f, true, 1}, {20.0f, 0.5f, 0.0f, false, 1}}},
        {"a full front brake at walking pace stays silent", {{1.0f, 1.0f, full, false, 0}}},
        {"a full front brake starts once and sounds until released",
         {{20.0f, 1.0f, full, true, 1},
          {15.0f, 1.0f, full, true, 1},
          {10.0f, 1.0f, full, true, 1},
          {10.0f, 1.0f, 0.0f, false, 1}}},
        {"a full front brake sounds until the speed falls to 1, and again once faster",
         {{20.0f, 1.0f, full, true, 1}, {1.0f, 1.0f, full, false, 1}, {5.0f, 1.0f, full, true, 2}}},
        {"a light front brake stays silent", {{20.0f, 1.0f, full - 11.0f, false, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoundBench b;
        b.Frame();
        // The counter is compared with its value after the activation, so starts made before the
        // first step do not matter.
        const uint64_t before = b.skid().playCount();
        int n = 0;
        for (const Step& s : c.steps) {
            SCOPED_TRACE(++n);
            b.bike->bikeSpeed = s.speed;
            b.rear->sidewaysFriction.stiffness = s.rearStiffness;
            b.front->brakeTorque = s.frontTorque;
            b.Frame();
            EXPECT_EQ(b.skid().isPlaying(), s.playing);
            EXPECT_EQ(b.skid().playCount() - before, static_cast<uint64_t>(s.starts));
        }
    }
}

// There is one source for two wheels. When the rear grips again it stops that source, and the
// front, still marked as skidding, does not start it again.
TEST(EngineSound, bothWheelsShareTheSkidSoundSoTheRearGrippingAgainSilencesALockedFront) {
    SoundBench b;
    b.Frame();
    b.bike->bikeSpeed = 20.0f;
    b.rear->sidewaysFriction.stiffness = 0.3f;
    b.front->brakeTorque = kBrakePower;
    b.Frame();
    EXPECT_TRUE(b.sound->isSkidingRear);
    EXPECT_TRUE(b.sound->isSkidingFront);
    b.rear->sidewaysFriction.stiffness = 1.0f;
    b.Frame();
    EXPECT_FALSE(b.skid().isPlaying());
    EXPECT_TRUE(b.sound->isSkidingFront);
}

TEST(EngineSound, theIgnitionKeyStartsTheSoundOfTheBikeInPlayUntilItIsGone) {
    SoundBench b;
    Object& systems = b.hub->gameObject();
    auto* ui = systems.AddComponent<Interface>();
    auto* key = b.world.scene().CreateObject("toggleChave")->AddComponent<Toggle>();
    ui->comandosDaMoto.toggleChave = Ref<Toggle>(key);
    auto* switches = systems.AddComponent<ReferenciaMoto>();
    // Sets the key without telling its listeners, so the only switching is the direct call to
    // LigarMoto below.
    key->SetIsOnWithoutNotify(true);
    b.Frame();
    b.OneShots();
    switches->LigarMoto();
    EXPECT_EQ(b.OneShots(), Names{EngineSoundSynth::kStart});
    // Fetched before the sound is destroyed, because idle() reaches the source through the sound
    // component.
    AudioSource* idle = &b.idle();
    b.world.Destroy(b.sound);
    // The instance is checked after a frame has run since the call to Destroy.
    b.Frame();
    EXPECT_EQ(Modificacoes_Bike::Instance, nullptr);
    switches->LigarMoto();  // with no sound left the key only switches the engine
    EXPECT_TRUE(idle->TakeOneShots().empty());
    EXPECT_TRUE(b.bike->ligada);
}

TEST(EngineSound, ridingTheBuiltMotorcycleOnTheTestTrackRevsItsEngineVoices) {
    quirandel::content::MotoModel model;
    std::string errors;
    ASSERT_TRUE(quirandel::content::LoadMotoModel(QUIRANDEL_CONTENT_DIR, Save::Motos::Fan125, model, errors))
        << errors;
    World world;
    quirandel::content::RidingRig rig;
    world.BuildScene("ride", [&](Scene& s) {
        quirandel::content::BuildTestTrack(s, 200.0f);
        // Starts well back on the test track, leaving room ahead for three seconds of riding.
        rig = quirandel::content::BuildRidingRig(s, model, {0.0f, 0.0f, -150.0f}, true);
    });
    Modificacoes_Bike* sound = Modificacoes_Bike::Instance;
    ASSERT_NE(sound, nullptr);
    // One second without throttle lets the motorcycle settle and gives the idle volume to compare
    // with.
    for (int i = 0; i < 50; ++i) world.Frame(kFrame);
    const float idleVolume = sound->audiosSources.UniversalSound->volume();
    world.input.SetAxis(InputNames::kThrottle, 1.0f);
    for (int i = 0; i < 150; ++i) world.Frame(kFrame);
    ASSERT_GT(rig.moto.controller->EngineRPM, 0.0f);
    EXPECT_TRUE(sound->audiosSources.UniversalSound->isPlaying());
    EXPECT_TRUE(sound->audiosSources.highRPMAudio->isPlaying());
    EXPECT_GT(sound->audiosSources.highRPMAudio->volume(), 0.0f);
    // Revving fades the idle loop while raising its pitch, so both are checked against their
    // values at rest.
    EXPECT_LT(sound->audiosSources.UniversalSound->volume(), idleVolume);
    EXPECT_GT(sound->audiosSources.UniversalSound->pitch, 1.0f);
}

TEST(EngineSound, theGameSceneIgnitionKeyReplaysTheStartOnlyWhenSwitchingOn) {
    World world;
    std::string errors;
    world.BuildScene(
        "game", [&](Scene& s) { quirandel::content::BuildGameScene(s, QUIRANDEL_CONTENT_DIR, &errors); });
    // The scene needs one frame before the sound is active and the start one-shot is queued.
    world.Frame(kFrame);
    ASSERT_EQ(errors, "");
    ASSERT_NE(Modificacoes_Bike::Instance, nullptr);
    ASSERT_NE(ReferenciaMoto::Instance, nullptr);
    AudioSource& idle = *Modificacoes_Bike::Instance->audiosSources.UniversalSound;
    auto shots = [&] {
        Names names;
        for (const auto& shot : idle.TakeOneShots()) names.push_back(shot.clip->name);
        return names;
    };
    EXPECT_EQ(shots(), Names{EngineSoundSynth::kStart});
    auto& key = Interface::Instance->comandosDaMoto.toggleChave;
    ASSERT_TRUE(key);
    key->SetIsOnWithoutNotify(false);
    ReferenciaMoto::Instance->LigarMoto();
    // Switching off queues nothing. The volume follows only with the next frame, as the loops are
    // mixed there and not in LigarMoto.
    EXPECT_TRUE(shots().empty());
    world.Frame(kFrame);
    EXPECT_EQ(idle.volume(), 0.0f);
    key->SetIsOnWithoutNotify(true);
    ReferenciaMoto::Instance->LigarMoto();
    // The earlier calls emptied the queue, so this start can only come from switching the key on
    // again.
    EXPECT_EQ(shots(), Names{EngineSoundSynth::kStart});
    world.Frame(kFrame);
    EXPECT_GT(idle.volume(), 0.0f);
}
