/*
 * Derives clothes and helmets as extra primitive shapes from the shapes a body already has, so
 * they fit whatever its proportions. Shapes picks the first shape on each named bone and grows or
 * trims a copy of it; a bone without shapes simply goes without that piece. HeadOf measures the
 * head as a box and Helmet builds a shell and a visor or peak from that box. Nothing is stored
 * between calls, and adding the results to a body is left to the caller.
 */
#include "content/rider/RiderOutfit.h"

#include <algorithm>
#include <string>

#include "economy/SaveInformacoesPlayer.h"

namespace quirandel::content {

namespace {

using engine::Color;
using engine::PrimitiveType;
using engine::Vector3;

const Color kRubber{0.12f, 0.12f, 0.12f, 1.0f};
constexpr const char* kShirt = SaveInformacoesPlayer::kCamisa;

// The first shape on `bone` in the body's colour that `pick` accepts; null when there is none.
template <typename Pick>
const RiderBodyData::Shape* Find(const RiderBodyData& body, const std::string& bone, Pick pick) {
    // List order decides when a bone has several shapes. The pointer leads into `body.shapes`, so
    // it holds only while that list is unchanged.
    for (const RiderBodyData::Shape& s : body.shapes)
        if (s.bone == bone && pick(s)) return &s;
    return nullptr;
}

// A shape grown by `pad` metres every way round `around`, in `color`, a piece of `slot`.
RiderBodyData::Shape Over(const RiderBodyData::Shape& around, float pad, Color color, const char* slot) {
    // The copy keeps the bone, form, offset and rotation. The pad counts twice because sizes are
    // full extents: 0.012 on a chest 0.30 wide gives 0.324.
    RiderBodyData::Shape s = around;
    s.size = s.size + Vector3{2 * pad, 2 * pad, 2 * pad};
    s.color = color;
    s.slot = slot;
    return s;
}

// A factor below 1 darkens; the alpha is left alone.
Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

}  // namespace

std::vector<RiderBodyData::Shape> RiderOutfit::Shapes(const RiderBodyData& body) {
    std::vector<RiderBodyData::Shape> out;
    auto any = [](const RiderBodyData::Shape&) { return true; };
    // The clothes take their base colours from the first chest and hips shapes, whatever slot
    // those have. Without a chest shape the jacket's body is left out, while the collar and
    // sleeves still appear in the fallback blue.
    const RiderBodyData::Shape* chest = Find(body, "Chest", any);
    const Color shirt = chest ? chest->color : Color{0.2f, 0.3f, 0.7f, 1.0f};
    const RiderBodyData::Shape* hips = Find(body, "Hips", any);
    const Color trousers = hips ? hips->color : Color{0.15f, 0.15f, 0.2f, 1.0f};

    // The jacket over the chest and the belly, a collar, sleeves over the arms down to the wrists.
    if (chest) out.push_back(Over(*chest, 0.012f, Shade(shirt, 0.9f), kShirt));
    if (const auto* spine = Find(body, "Spine", any))
        out.push_back(Over(*spine, 0.012f, Shade(shirt, 0.9f), kShirt));
    if (const auto* neck = Find(body, "Neck", any))
        out.push_back(Over(*neck, 0.02f, Shade(shirt, 0.75f), kShirt));
    for (const char* side : {"Left", "Right"}) {
        for (const char* part : {"UpperArm", "LowerArm"})
            if (const auto* arm = Find(body, std::string(side) + part, any))
                out.push_back(Over(*arm, 0.01f, Shade(shirt, 0.9f), kShirt));
        // Cuffs where the trousers meet the shoes, and soles under them.
        if (const auto* leg = Find(body, std::string(side) + "LowerLeg", any)) {
            RiderBodyData::Shape cuff = *leg;
            cuff.shape = PrimitiveType::Cylinder;
            // For a lower leg 0.40 tall the cuff is centred 0.168 below the leg's middle and is
            // 0.048 high. It spans 0.144 to 0.192 and stops just short of the leg's end at 0.20.
            cuff.at = leg->at + Vector3{0, -leg->size.y * 0.42f, 0};
            cuff.size = {leg->size.x + 0.03f, leg->size.y * 0.12f, leg->size.z + 0.03f};
            cuff.color = Shade(trousers, 0.8f);
            cuff.slot = SaveInformacoesPlayer::kShorts;
            out.push_back(cuff);
        }
        if (const auto* foot = Find(body, std::string(side) + "Foot", any)) {
            RiderBodyData::Shape sole = *foot;
            // Centred on the foot's underside, so half of its 2.5 cm thickness shows below the
            // shoe.
            sole.at = foot->at + Vector3{0, -foot->size.y * 0.5f, 0};
            sole.size = {foot->size.x + 0.01f, 0.025f, foot->size.z + 0.01f};
            sole.color = kRubber;
            // The copied foot may carry the shoes' slot; emptied, the sole is no clothing piece
            // and keeps its rubber colour.
            sole.slot.clear();
            out.push_back(sole);
        }
    }
    return out;
}

RiderOutfit::Head RiderOutfit::HeadOf(const RiderBodyData& body) {
    // The box starts inside out, so the first head shape replaces both corners.
    Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const RiderBodyData::Shape& s : body.shapes) {
        if (s.bone != "Head") continue;
        lo = Vector3::Min(lo, s.at - s.size * 0.5f);
        hi = Vector3::Max(hi, s.at + s.size * 0.5f);
    }
    // With no head shapes the box is still inside out, and the zero size returned is what Helmet
    // tests for.
    if (!(lo.x < hi.x)) return {};
    return {(lo + hi) * 0.5f, hi - lo};
}

std::vector<RiderBodyData::Shape> RiderOutfit::Helmet(const Head& head, const std::string& forma, Color shell,
                                                      Color visor) {
    std::vector<RiderBodyData::Shape> out;
    if (head.size.x <= 0.0f) return out;
    const Vector3 size = head.size, centre = head.centre;
    // The wider of width and depth serves both ways, making the shell round from above. A head
    // 0.16 by 0.20 gets 0.26, which is 3 cm clear at front and back.
    const float across = std::max({size.x, size.z}) + 0.06f;
    RiderBodyData::Shape s;
    s.bone = "Head";
    s.slot = SaveInformacoesPlayer::kCapacete;
    s.color = shell;
    s.shape = PrimitiveType::Sphere;
    // Any other `forma`, not just "Fechado", gets the closed helmet below.
    if (forma == "Aberto") {
        // Over the crown and the back, the face left out; the peak shades the eyes.
        s.at = centre + Vector3{0, size.y * 0.12f, -0.015f};
        // For a head 0.25 high the shell is 0.2625 high and raised by 0.03, so it ends about 2.4
        // cm above the chin end of the box.
        s.size = {across, size.y * 0.85f + 0.05f, across};
        out.push_back(s);
        // With `across` at 0.26 the peak reaches about 0.146 ahead of the centre, some 3 cm past
        // the shell. Its empty slot keeps it in `visor` colour when the helmet piece is repainted.
        out.push_back({"Head",
                       PrimitiveType::Box,
                       centre + Vector3{0, size.y * 0.3f, across * 0.45f},
                       {across * 0.6f, 0.02f, across * 0.22f},
                       {},
                       visor,
                       ""});
        return out;
    }
    s.at = centre + Vector3{0, 0.01f, 0};
    // With the 1 cm lift, the 5 cm of extra height becomes 3.5 cm above the head and 1.5 cm below
    // it.
    s.size = {across, size.y + 0.05f, across};
    out.push_back(s);
    // With `across` at 0.26 the visor's face is about 0.139 ahead and the shell's front 0.13, so
    // it stands 9 mm proud instead of being buried in the sphere.
    out.push_back({"Head",
                   PrimitiveType::Box,
                   centre + Vector3{0, -0.005f, across * 0.42f},
                   {across * 0.7f, size.y * 0.28f, 0.06f},
                   {},
                   visor,
                   ""});
    return out;
}

}  // namespace quirandel::content
