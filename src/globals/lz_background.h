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

// RunBesidePump with EventPump: the window answers while Work goes on.
// The caller keeps what it started from running twice meanwhile.
void RunBesideEvents(const std::function<void()>& Work);

// Runs Work for the items 0 to Count - 1, one after another, on a pooled
// helper thread; the calling thread hands each finished item to Take, in
// their order, and calls Pump after each and while it waits, as
// RunBesidePump does. So the caller shows one item's result while the next
// is worked on. Work returning false ends the run after that item (it is
// still taken). Work must not touch widgets.
void RunItemsBesidePump(size_t Count, const std::function<bool(size_t)>& Work, const std::function<void(size_t)>& Take,
                        const std::function<void()>& Pump);

// Runs Work on a helper thread of its own while the calling thread calls
// Pump every few milliseconds, as RunBesidePump does, but stops waiting as
// soon as Stopped() is true: false then, and Work runs on to its end
// unwatched. Work must own what it uses (capture by value), touch no
// widget and throw nothing (what it throws is dropped).
bool RunBesidePumpUntil(std::function<void()> Work, const std::function<void()>& Pump,
                        const std::function<bool()>& Stopped);

// Tasks run beside the calling thread, up to Width of them at once: writes
// that each flush a file to disk overlap, and the disk takes their flushes
// together. The calling thread hands each task's outcome to its Done, in
// the order the tasks were started, and calls Pump while it waits.
class OverlappedTasks {
 public:
  OverlappedTasks(int Width, std::function<void()> Pump);
  // Waits for the tasks under way; outcomes not handed over are dropped.
  ~OverlappedTasks();
  OverlappedTasks(const OverlappedTasks&) = delete;
  OverlappedTasks& operator=(const OverlappedTasks&) = delete;
  // Starts Task once fewer than Width are under way, handing over the
  // outcomes that are there. Task must own what it uses and touch no widget.
  void Start(std::function<std::string()> Task, std::function<void(const std::string&)> Done);
  // Waits for every task and hands over every outcome.
  void Finish();

 private:
  struct Pending {
    std::future<std::string> outcome;
    std::function<void(const std::string&)> done;
  };
  // Hands over the first task's outcome, waiting for it when Wait is true;
  // false when there is none to hand over.
  bool handOverFirst(bool Wait);

  QThreadPool pool_;
  std::function<void()> pump_;
  std::deque<Pending> pending_;
  size_t width_;
};

}  // namespace gs
