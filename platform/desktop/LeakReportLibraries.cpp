#include "LeakReportLibraries.h"

#if defined(__SANITIZE_ADDRESS__)
#define KESTRUNE_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTRUNE_LEAK_CHECKED 1
#endif
#endif

#ifdef KESTRUNE_LEAK_CHECKED
#include <dlfcn.h>
#include <link.h>
#endif

namespace desktop {

void keepLoadedLibrariesForLeakReports() {
#ifdef KESTRUNE_LEAK_CHECKED
  // Opening a loaded library again with RTLD_NODELETE marks it never to be unloaded.
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name && *info->dlpi_name)
          ::dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
#endif
}

}  // namespace desktop
