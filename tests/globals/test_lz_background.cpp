#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "gs_test.h"
#include "lz_background.h"

namespace {

// The work waits for a timer of the calling thread: it ends only when that
// thread's event loop runs meanwhile (else at the guard against a hang,
// which fails the test).
TEST(RunBesideEventLoop, TheCallingThreadAnswersWhileTheWorkGoesOn) {
  std::atomic<bool> timerFired{false};
  QTimer::singleShot(10, [&] { timerFired = true; });
  bool sawTimer = false;
  const std::thread::id caller = std::this_thread::get_id();
  std::thread::id ranOn;
  gs::RunBesideEventLoop([&] {
    ranOn = std::this_thread::get_id();
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(gs::test::KEventWaitMs);
    while (!timerFired && std::chrono::steady_clock::now() < limit)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    sawTimer = timerFired;
  });
  EXPECT_TRUE(sawTimer);
  EXPECT_NE(ranOn, caller);
}

TEST(RunBesideEventLoop, QuickWorkAndItsExceptionsReachTheCaller) {
  int runs = 0;
  gs::RunBesideEventLoop([&] { ++runs; });
  EXPECT_EQ(runs, 1) << "work done before the loop starts still ends it";
  EXPECT_THROW(gs::RunBesideEventLoop([] { throw std::runtime_error("disk full"); }), std::runtime_error);
}

// The work ends only when the caller has pumped three times meanwhile
// (else at the guard against a hang, which fails the test).
TEST(RunBesidePump, TheCallerPumpsWhileTheWorkGoesOnAndGetsItsResultOrException) {
  std::atomic<int> pumps{0};
  const std::thread::id caller = std::this_thread::get_id();
  std::thread::id ranOn;
  int pumpsSeenByWork = 0;
  gs::RunBesidePump(
      [&] {
        ranOn = std::this_thread::get_id();
        const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(gs::test::KEventWaitMs);
        while (pumps < 3 && std::chrono::steady_clock::now() < limit)
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        pumpsSeenByWork = pumps;
      },
      [&] {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        ++pumps;
      });
  EXPECT_GE(pumpsSeenByWork, 3);
  EXPECT_NE(ranOn, caller);

  std::string result;
  gs::RunBesidePump([&] { result = "written"; }, [] {});
  EXPECT_EQ(result, "written");
  EXPECT_THROW(gs::RunBesidePump([] { throw std::runtime_error("disk full"); }, [] {}), std::runtime_error);
}

// The items are taken on the calling thread in their order while later
// ones are worked on; Work saying stop ends the run after its item.
TEST(RunItemsBesidePump, ItemsAreTakenInOrderOnTheCallerWhileTheNextAreWorkedOn) {
  const std::thread::id caller = std::this_thread::get_id();
  std::vector<size_t> worked, taken;
  std::atomic<size_t> takenCount{0};
  bool overlapped = false;
  gs::RunItemsBesidePump(
      4,
      [&](size_t i) {
        EXPECT_NE(std::this_thread::get_id(), caller);
        // Item 2 waits until item 1 was taken: the caller takes while the
        // helper works (else the guard against a hang fails the test).
        const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(gs::test::KEventWaitMs);
        while (i == 2 && takenCount < 2 && std::chrono::steady_clock::now() < limit)
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (i == 2) overlapped = takenCount >= 2;
        worked.push_back(i);
        return true;
      },
      [&](size_t i) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        taken.push_back(i);
        ++takenCount;
      },
      [] {});
  EXPECT_TRUE(overlapped);
  EXPECT_EQ(worked, (std::vector<size_t>{0, 1, 2, 3}));
  EXPECT_EQ(taken, (std::vector<size_t>{0, 1, 2, 3}));

  taken.clear();
  gs::RunItemsBesidePump(5, [](size_t i) { return i < 1; }, [&](size_t i) { taken.push_back(i); }, [] {});
  EXPECT_EQ(taken, (std::vector<size_t>{0, 1}));
  gs::RunItemsBesidePump(0, [](size_t) { return true; }, [&](size_t i) { taken.push_back(i); }, [] {});
  EXPECT_EQ(taken.size(), 2u);
}

// Work quicker than its taker waits for it: however long the caller goes
// without taking, the work is never more than KMaxItemsAhead items ahead.
TEST(RunItemsBesidePump, WorkWaitsWhenItIsFarAheadOfTheTaker) {
  constexpr size_t count = 4 * gs::KMaxItemsAhead;
  std::atomic<size_t> taken{0};
  size_t mostAhead = 0;
  gs::RunItemsBesidePump(
      count,
      [&](size_t i) {
        mostAhead = std::max(mostAhead, i - taken);
        return true;
      },
      [&](size_t) { ++taken; }, [] {});
  EXPECT_LE(mostAhead, gs::KMaxItemsAhead);
  EXPECT_EQ(taken, count);
}

// Later jobs may end first; their texts still come back in the order the
// jobs were added, and a job's exception where its text is taken.
TEST(OrderedJobs, TextsComeBackInTheOrderTheJobsWereAddedWhileTheCallerGoesOn) {
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<bool> firstMayEnd{false};
  std::atomic<int> ended{0};
  std::vector<std::string> taken;
  const auto take = [&](const std::string& text) {
    EXPECT_EQ(std::this_thread::get_id(), caller);
    taken.push_back(text);
  };
  const auto pump = [] {};
  {
    gs::OrderedJobs jobs(3, 8);
    // The first job waits until the caller lets it end (else the guard
    // against a hang fails the test); the two after it end at once.
    jobs.Add(
        [&] {
          EXPECT_NE(std::this_thread::get_id(), caller);
          const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(gs::test::KEventWaitMs);
          while (!firstMayEnd && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          ++ended;
          return std::string("a");
        },
        take, pump);
    jobs.Add([&] { ++ended; return std::string("b"); }, take, pump);
    jobs.Add([&] { ++ended; return std::string("c"); }, take, pump);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(gs::test::KEventWaitMs);
    while (ended < 2 && std::chrono::steady_clock::now() < limit)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    jobs.TakeDone(take);
    EXPECT_TRUE(taken.empty()) << "b and c wait behind a";
    firstMayEnd = true;
    jobs.Add([] { return std::string("d"); }, take, pump);
    jobs.TakeAll(take, pump);
    EXPECT_EQ(taken, (std::vector<std::string>{"a", "b", "c", "d"}));

    jobs.Add([]() -> std::string { throw std::runtime_error("disk full"); }, take, pump);
    EXPECT_THROW(jobs.TakeAll(take, pump), std::runtime_error);
  }
}

// With MaxPending texts untaken, adding a job first takes the oldest.
TEST(OrderedJobs, AddingBeyondThePendingLimitTakesTheOldestFirst) {
  std::vector<std::string> taken;
  const auto take = [&](const std::string& text) { taken.push_back(text); };
  gs::OrderedJobs jobs(2, 2);
  for (const char* text : {"a", "b", "c", "d", "e"}) jobs.Add([text] { return std::string(text); }, take, [] {});
  EXPECT_EQ(taken, (std::vector<std::string>{"a", "b", "c"}));
  jobs.TakeAll(take, [] {});
  EXPECT_EQ(taken, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}

}  // namespace
