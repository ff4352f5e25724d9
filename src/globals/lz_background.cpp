#include "lz_background.h"

#include <QEventLoop>
#include <exception>
#include <thread>

namespace gs {

void RunBesideEventLoop(const std::function<void()>& Work) {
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

}  // namespace gs
