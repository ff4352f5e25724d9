#include "lz_background.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include "lz_globals.h"

namespace gs {

void RunBesideEventLoop(const std::function<void()>& Work) {
  AllowHugePages();
  QEventLoop waiting;
  std::exception_ptr failure;
  std::thread worker([&] {
    try {
      Work();
    } catch (...) {
      failure = std::current_exception();
    }
    // Queued: a quit posted before the loop starts still ends it.
    QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
  });
  waiting.exec();
  worker.join();
  if (failure) std::rethrow_exception(failure);
}

void RunBesidePump(const std::function<void()>& Work, const std::function<void()>& Pump) {
  AllowHugePages();
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> finished = done->get_future();
  // Work is only read while this call waits for it.
  QThreadPool::globalInstance()->start([&Work, done] {
    try {
      Work();
      done->set_value();
    } catch (...) {
      done->set_exception(std::current_exception());
    }
  });
  while (finished.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready) Pump();
  finished.get();
}

namespace {

std::function<void()> PumpEvery20Ms(QEventLoop::ProcessEventsFlags Flags) {
  auto sincePump = std::make_shared<QElapsedTimer>();
  sincePump->start();
  return [sincePump, Flags] {
    if (sincePump->elapsed() < 20) return;
    QCoreApplication::processEvents(Flags);
    sincePump->restart();
  };
}

}  // namespace

std::function<void()> EventPump() { return PumpEvery20Ms(QEventLoop::AllEvents); }

std::function<void()> EventPumpHoldingInput() { return PumpEvery20Ms(QEventLoop::ExcludeUserInputEvents); }

void RunBesideEvents(const std::function<void()>& Work) { RunBesidePump(Work, EventPump()); }

void RunItemsBesidePump(size_t Count, const std::function<bool(size_t)>& Work, const std::function<void(size_t)>& Take,
                        const std::function<void()>& Pump) {
  AllowHugePages();
  std::atomic<size_t> done{0};
  size_t taken = 0;
  // How many items were taken, for the work to wait on when it is far ahead.
  std::mutex takenGuard;
  std::condition_variable takenMore;
  size_t takenSoFar = 0;
  // Pump goes between items too: when the work has run far ahead, taking
  // all it has done must not hold the window.
  const auto takeDone = [&] {
    for (const size_t upTo = done.load(std::memory_order_acquire); taken < upTo;) {
      Take(taken);
      {
        const std::lock_guard<std::mutex> lock(takenGuard);
        takenSoFar = ++taken;
      }
      takenMore.notify_one();
      Pump();
    }
  };
  RunBesidePump(
      [&] {
        for (size_t i = 0; i < Count; ++i) {
          {
            std::unique_lock<std::mutex> lock(takenGuard);
            takenMore.wait(lock, [&] { return i < takenSoFar + KMaxItemsAhead; });
          }
          const bool goOn = Work(i);
          done.store(i + 1, std::memory_order_release);
          if (!goOn) break;
        }
      },
      [&] {
        takeDone();
        Pump();
      });
  takeDone();
}

bool RunBesidePumpUntil(std::function<void()> Work, const std::function<void()>& Pump,
                        const std::function<bool()>& Stopped) {
  AllowHugePages();
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> finished = done->get_future();
  // A thread of its own, not the pool's: work that hangs must not hold a
  // pooled thread that later work waits for.
  std::thread([Work = std::move(Work), done] {
    try {
      Work();
    } catch (...) {
    }
    done->set_value();
  }).detach();
  // The wait ends the moment the work does, however short it is.
  while (finished.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready) {
    if (Stopped()) return false;
    Pump();
  }
  return true;
}

OrderedJobs::OrderedJobs(int Threads, size_t MaxPending) : maxPending_(std::max<size_t>(1, MaxPending)) {
  threads_.setMaxThreadCount(std::max(1, Threads));
}

OrderedJobs::~OrderedJobs() { threads_.waitForDone(); }

void OrderedJobs::Add(std::function<std::string()> Job, const Take& TakeText, const std::function<void()>& Pump) {
  while (pending_.size() >= maxPending_) TakeOldest(TakeText, Pump);
  auto job = std::make_shared<std::packaged_task<std::string()>>(std::move(Job));
  pending_.push_back(job->get_future());
  threads_.start([job] { (*job)(); });
}

void OrderedJobs::TakeDone(const Take& TakeText) {
  while (!pending_.empty() && pending_.front().wait_for(std::chrono::seconds(0)) == std::future_status::ready)
    TakeOldest(TakeText, [] {});
}

void OrderedJobs::TakeAll(const Take& TakeText, const std::function<void()>& Pump) {
  while (!pending_.empty()) TakeOldest(TakeText, Pump);
}

void OrderedJobs::TakeOldest(const Take& TakeText, const std::function<void()>& Pump) {
  while (pending_.front().wait_for(std::chrono::milliseconds(2)) != std::future_status::ready) Pump();
  std::future<std::string> oldest = std::move(pending_.front());
  pending_.pop_front();
  TakeText(oldest.get());
}

}  // namespace gs
