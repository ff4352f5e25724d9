// The loader through which libxml2 opens external resources (DTDs,
// entities, imported schema documents), set per thread. libxml2 keeps one
// loader for the whole process; code that swapped it around a parse would
// swap it under a parse running on another thread at the same time (a
// batch run's helper thread beside the user-interface thread). So one
// loader stands in front for good and passes each request on to the loader
// the calling thread has in force.
#pragma once

#include <libxml/parserInternals.h>

namespace gs {

// Puts Loader in force on the calling thread until it is destroyed; the
// one in force before comes back then.
class ThreadEntityLoader {
 public:
  explicit ThreadEntityLoader(xmlExternalEntityLoader Loader);
  ~ThreadEntityLoader();
  ThreadEntityLoader(const ThreadEntityLoader&) = delete;
  ThreadEntityLoader& operator=(const ThreadEntityLoader&) = delete;

  // The loader in force on the calling thread: libxml2's own where none
  // is set.
  static xmlExternalEntityLoader Current();

 private:
  xmlExternalEntityLoader previous_;
};

}  // namespace gs
