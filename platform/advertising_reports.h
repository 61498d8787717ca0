// The game's answers to the host's advertising events: an advertisement shown or clicked is
// reported to the statistics server, a closed rewarded video becomes the "rewardedClosed" event.
#pragma once

// Installs them with the engine's host layer; the app does it once at launch.
void installAdvertisingReports();
