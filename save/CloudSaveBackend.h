#pragma once

namespace Save {

class CloudSaveScript;

// The cloud half of the save driver: sign-in, reading the cloud copy and uploading to it. It is
// built with the cloud saved-games service; until a scene gives the driver one, the driver
// behaves as a player who is not signed in and keeps everything in the local file.
class CloudSaveBackend {
public:
    virtual ~CloudSaveBackend() = default;

    // Starts the sign-in; its completion, whatever the outcome, calls driver.LoadData().
    virtual void SignIn(CloudSaveScript& driver) = 0;
    virtual bool IsAuthenticated() const = 0;
    // Opens and reads the cloud copy; the read's completion hands it to the driver's merge,
    // driver.StringToGameData(cloudText, driver.GameDataToString()).
    virtual void ReadCloudCopy(CloudSaveScript& driver) = 0;
    // Opens the cloud copy, writes the local file (driver.SaveLocal()) and commits the same text.
    virtual void WriteCloudCopy(CloudSaveScript& driver) = 0;
};

}  // namespace Save
