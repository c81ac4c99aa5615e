#include "rider/SetInfoPlayer.h"

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "rider/DriveVehicle.h"

void SetInfoPlayer::Awake() {
    DriveVehicle* dv = DriveVehicle::Instance;
    if (!dv) return;
    dv->cameraSettings.m_camera_First = m_camera_First;
    // A body changed in first person: the view moves into the new head at once.
    dv->ReapplyView();
}
