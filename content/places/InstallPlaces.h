#pragma once

namespace quirandel::content {

struct GameSceneSetup;

// The places that take money on the spot: the gas station's pump with its keypad, the counters of
// the snack stand and the hospital, and the house (entering, the bed, the exit, the renovation
// spot and their panels). Wires the places' entry buttons the game manager shows.
void InstallPlaces(GameSceneSetup& setup);

}  // namespace quirandel::content
