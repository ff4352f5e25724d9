// Work that may block for a while (writing files with their syncs to disk)
// done beside the user-interface thread, which keeps answering meanwhile.
#pragma once

#include <QThreadPool>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <string>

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

// A pump that has the calling thread handle all its events (input,
// repaints, timers) when 20 ms have passed since it last did.
std::function<void()> EventPump();

// The same, but input (keys, clicks) waits until the caller handles all
// events again: the windows repaint and timers fire while Work reads what
// input could change.
std::function<void()> EventPumpHoldingInput();

// RunBesidePump with EventPump: the window answers while Work goes on.
// The caller keeps what it started from running twice meanwhile.
void RunBesideEvents(const std::function<void()>& Work);

// Runs Work for the items 0 to Count - 1, one after another, on a pooled
// helper thread; the calling thread hands each finished item to Take, in
// their order, and calls Pump after each and while it waits, as
// RunBesidePump does. So the caller shows one item's result while the next
// is worked on. Work returning false ends the run after that item (it is
// still taken). Work runs at most KMaxItemsAhead items ahead of Take: a
// caller that Pump keeps from taking for a while (a busy machine) still
// has what Pump decides (a Stop) act within that many items. Work must not
// touch widgets.
inline constexpr size_t KMaxItemsAhead = 256;
void RunItemsBesidePump(size_t Count, const std::function<bool(size_t)>& Work, const std::function<void(size_t)>& Take,
                        const std::function<void()>& Pump);

// Runs Work on a helper thread of its own while the calling thread calls
// Pump every few milliseconds, as RunBesidePump does, but stops waiting as
// soon as Stopped() is true: false then, and Work runs on to its end
// unwatched. Work must own what it uses (capture by value), touch no
// widget and throw nothing (what it throws is dropped).
bool RunBesidePumpUntil(std::function<void()> Work, const std::function<void()>& Pump,
                        const std::function<bool()>& Stopped);

// Jobs that mostly wait for the disk (file writes with their syncs) run on
// helper threads of their own while the calling thread goes on with its
// own work: several such waits overlap. Each job returns a text (the
// reason it failed, say); the texts come back to the caller in the order
// the jobs were added. Jobs must not touch widgets; what one throws is
// thrown where its text is taken. Destroying the object waits for the jobs
// under way and drops their texts.
class OrderedJobs {
 public:
  using Take = std::function<void(const std::string&)>;
  // At most Threads jobs run at once and at most MaxPending wait untaken.
  OrderedJobs(int Threads, size_t MaxPending);
  ~OrderedJobs();
  OrderedJobs(const OrderedJobs&) = delete;
  OrderedJobs& operator=(const OrderedJobs&) = delete;

  // Starts Job. With MaxPending texts untaken, first waits for the oldest
  // (calling Pump every few milliseconds) and hands it to TakeText.
  void Add(std::function<std::string()> Job, const Take& TakeText, const std::function<void()>& Pump);
  // Hands the texts of the jobs done so far to TakeText, oldest first,
  // up to the first job still under way; waits for nothing.
  void TakeDone(const Take& TakeText);
  // Waits for every job, calling Pump every few milliseconds, and hands
  // each text to TakeText, oldest first.
  void TakeAll(const Take& TakeText, const std::function<void()>& Pump);

 private:
  void TakeOldest(const Take& TakeText, const std::function<void()>& Pump);

  QThreadPool threads_;
  const size_t maxPending_;
  std::deque<std::future<std::string>> pending_;
};

}  // namespace gs
