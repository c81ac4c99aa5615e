#pragma once
#include <string>
#include <vector>

#include "content/audio/ExhaustVoice.h"
#include "content/catalog/ContentProblem.h"

namespace quirandel::content {

struct PartCatalogue;

// The voices of the exhausts, as data/exhausts.json gives them: per voice its id (the voices keep
// their order forever: new ones are appended), its name and the synthesis of its idle, high-rpm
// and limiter loops. An exhaust of a parts catalogue sounds with the voice its "voice" names, or
// the voice of its own name.
class ExhaustVoiceCatalogue {
public:
    static constexpr const char* kFile = "exhausts.json";

    // Reads the voices; false when the file can't be read. Problems name the file and the path.
    static bool Load(const std::string& contentDir, std::vector<ExhaustVoice>& out,
                     ContentProblems& problems);
    // Ids in order (0, 1, 2 ...), names unique, a high loop firing faster than the idle one, a
    // limiter that cuts the ignition, a pattern that fires at all.
    static void Check(const std::vector<ExhaustVoice>& voices, ContentProblems& problems);
    // Every exhaust of `parts` finds its voice.
    static void CheckExhaustsOf(const PartCatalogue& parts, const std::vector<ExhaustVoice>& voices,
                                ContentProblems& problems);
    // The voice named `name`, or nullptr.
    static const ExhaustVoice* Find(const std::vector<ExhaustVoice>& voices, const std::string& name);
    // The voice file read and checked, and every model's exhausts against it; a summary line.
    static std::string CheckAll(const std::string& contentDir, ContentProblems& problems);
};

}  // namespace quirandel::content
