// A library that answers another interface version: the loader must refuse it.
#include "engines/records.h"

extern "C" {
QM_EXPORT int32_t quillmarkInterfaceVersion(void) { return QUILLMARK_INTERFACE_VERSION + 1; }
QM_EXPORT void thumbStartup(void) {}
}
