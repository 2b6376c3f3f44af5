#pragma once
// A place in the save path where a test may end the process abruptly, to show what a crash leaves.

namespace platform {

// After steps more durable steps of any save (a write, a sync, a link, a rename, an unlink) the
// process kills itself with SIGKILL; a negative count, the default, never does. For tests only,
// in a forked child.
void KillAfterSaveSteps(long steps);

// Counts one durable step of a save.
void PassSaveStep();

}  // namespace platform
