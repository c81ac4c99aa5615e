#pragma once

// The three views of the camera rig, in the order the camera button cycles them.
enum class CameraMode { Free_Look = 0, Follow = 1, First_Person = 2 };
