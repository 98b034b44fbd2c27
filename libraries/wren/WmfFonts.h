// The fonts libwmf opens for the texts of a WMF, kept for the thread.
//
// Each wmfAPI starts its own FreeType library and opens, with FreeType, the
// font file of every font the WMF's texts name; wmf_api_destroy frees them
// all. A document with many WMF pictures would load and parse the same few
// font files once a picture. Here each thread keeps one FreeType library and
// the faces opened with it: an API borrows the library, finds the faces
// opened before already in its font cache, and hands back the faces it
// opened itself before it is destroyed. FreeType faces are not shared
// between threads, so no lock is needed.
#pragma once

#include <libwmf/types.h>

namespace wren {

// Lends this thread's FreeType library and faces to `api`, just made by
// wmf_api_create. An API whose font map also names files through a
// Ghostscript or XML font map (where two font names may share one file, which
// libwmf's cache cannot tell apart) keeps its own library and faces.
void lendWmfFonts(wmfAPI* api);

// To be called before wmf_api_destroy on the thread that lent: keeps the
// faces `api` opened for the next APIs of the thread and takes the library
// back, so that wmf_api_destroy does not free it.
void reclaimWmfFonts(wmfAPI* api);

// How many font files libwmf has opened on this thread with the thread's
// library, and dropping the thread's faces; for tests.
int wmfFontFilesOpened();
void forgetWmfFonts();

}  // namespace wren
