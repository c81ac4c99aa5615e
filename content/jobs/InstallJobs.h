#pragma once

namespace quirandel::content {

struct GameSceneSetup;

// The job controller on the game systems, the collect and finish volumes on the city's carried
// objects, passengers and drop marker, the delivery bags on the motorcycle's first top box, and
// the job HUD: the collect and finish buttons and the pay-out panel.
void InstallJobs(GameSceneSetup& setup);

}  // namespace quirandel::content
