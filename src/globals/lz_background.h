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

// Runs Work on a pooled helper thread and returns when it is done; while
// it goes on, the calling thread calls Pump every few milliseconds (Pump
// decides whether events are handled then). Work that ends within the
// first few milliseconds costs no pump. An exception Work throws is thrown
// here. Work must not touch widgets.
void RunBesidePump(const std::function<void()>& Work, const std::function<void()>& Pump);

}  // namespace gs
