/*
 * Puts one process-wide libxml2 entity loader in front that forwards each request to the calling
 * thread's loader, falling back to libxml2's own; each ThreadEntityLoader saves the thread's
 * previous loader and restores it on destruction, so they nest.
 */
#include "lz_xml_loader.h"

namespace gs {

namespace {

xmlExternalEntityLoader libraryLoader = nullptr;
thread_local xmlExternalEntityLoader threadLoader = nullptr;

xmlParserInputPtr PerThreadLoader(const char* url, const char* id, xmlParserCtxtPtr ctxt) {
  return ThreadEntityLoader::Current()(url, id, ctxt);
}

// Done once, before the first loader is set on any thread.
void StandInFront() {
  // libxml2's loader is captured before PerThreadLoader replaces it; otherwise Current's fallback
  // would call itself.
  static const bool done = [] {
    xmlInitParser();
    libraryLoader = xmlGetExternalEntityLoader();
    xmlSetExternalEntityLoader(PerThreadLoader);
    return true;
  }();
  (void)done;
}

}  // namespace

ThreadEntityLoader::ThreadEntityLoader(xmlExternalEntityLoader Loader) : previous_(threadLoader) {
  StandInFront();
  threadLoader = Loader;
}

ThreadEntityLoader::~ThreadEntityLoader() { threadLoader = previous_; }

xmlExternalEntityLoader ThreadEntityLoader::Current() {
  StandInFront();
  return threadLoader ? threadLoader : libraryLoader;
}

}  // namespace gs
