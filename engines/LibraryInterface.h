// What every outside library shares with the application: the interface
// version and the export of its one factory function.
//
// Each library exports one `extern "C"` factory, declared with its
// interface (quillmarkDocumentEngine, quillmarkPictureLibrary, ...). Asked
// for QUILLMARK_INTERFACE_VERSION, it hands back the library's interface
// object, which lives as long as the library stays loaded; asked for another
// version, it answers null and the loader refuses the library. Operations
// catch everything: nothing throws across them.
#pragma once

// Raised whenever an interface below changes.
#define QUILLMARK_INTERFACE_VERSION 6

#if defined(__GNUC__)
#define QM_EXPORT __attribute__((visibility("default")))
#else
#define QM_EXPORT
#endif
