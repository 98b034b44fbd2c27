// A page renderer built for another interface version: its factory answers
// null to this one, and the loader must refuse it.
#include "engines/PageRenderer.h"

extern "C" QM_EXPORT engines::PageRenderer* quillmarkPageRenderer(int interfaceVersion) {
  (void)interfaceVersion;
  return nullptr;
}
