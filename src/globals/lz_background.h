// Work that may block for a while (writing files with their syncs to disk)
// done beside the user-interface thread, which keeps answering meanwhile.
#pragma once

#include <functional>

namespace gs {

// Runs Work on a thread of its own and returns when it is done; meanwhile
// the calling thread runs its event loop, so windows repaint and timers
// fire. An exception Work throws is thrown here. Work must not touch
// widgets.
void RunBesideEventLoop(const std::function<void()>& Work);

}  // namespace gs
