// The host bridge's process-wide data: the host classes the bridge talks to and the buffers that
// hold the last texts the host handed over.
#pragma once

struct BPOperation {
    // The host activity that receives every outward call.
    static constexpr const char* className_appActivity = "com/game/tvx53_android/AppActivity";

    static constexpr int DEVICE_ID_SIZE = 100;
    static constexpr int VERSION_NAME_SIZE = 50;

    // Refreshed by every getDeviceId and getAppVersionId call; at most one byte less than their
    // sizes of text.
    static inline char deviceId[DEVICE_ID_SIZE] = {};
    static inline char versionName[VERSION_NAME_SIZE] = {};
};
