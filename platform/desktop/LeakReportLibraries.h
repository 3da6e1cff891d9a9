#pragma once
// In a build with AddressSanitizer, the leak check runs when the process ends, after SDL has
// unloaded the libraries it loaded for the window (the GL driver); the driver's own leftovers then
// have no module to name and no suppression can match them. Keeping every loaded library loaded
// to the end lets their frames resolve, so scripts/lsan-suppressions.txt can name the driver and
// our own leaks stay reported. Does nothing in other builds.
namespace desktop {

void keepLoadedLibrariesForLeakReports();

}  // namespace desktop
