#include "libraries/wren/WmfFonts.h"

#include <libwmf/api.h>
#include <libwmf/font.h>

#include <string>
#include <vector>

namespace wren {
namespace {

// A face libwmf opened, with the PostScript name and file it keyed it by.
struct KeptFace {
  std::string name, path;
  FT_Face face;
};

// This thread's FreeType library and the faces opened with it; they live
// until the thread ends.
class ThreadFonts {
 public:
  ThreadFonts() = default;
  ThreadFonts(const ThreadFonts&) = delete;
  ThreadFonts& operator=(const ThreadFonts&) = delete;
  ~ThreadFonts() { forget(); }

  FT_Library library() {
    if (!library_ && FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    return library_;
  }
  bool owns(FT_Library library) const { return library_ && library == library_; }
  bool keeps(FT_Face face) const {
    for (const KeptFace& kept : faces_)
      if (kept.face == face) return true;
    return false;
  }
  void forget() {
    faces_.clear();
    if (library_) FT_Done_FreeType(library_);  // frees its faces too
    library_ = nullptr;
  }

  std::vector<KeptFace> faces_;
  int opened_ = 0;

 private:
  FT_Library library_ = nullptr;
};

ThreadFonts& threadFonts() {
  thread_local ThreadFonts fonts;
  return fonts;
}

wmfFontmapData* fontmapOf(wmfAPI* api) {
  const auto* data = api ? static_cast<wmfFontData*>(api->font_data) : nullptr;
  return data ? static_cast<wmfFontmapData*>(data->user_data) : nullptr;
}

// libwmf picks one of these charmaps when it opens a face and marks the API
// failed when it finds none; a face without one is opened afresh each time,
// so that every API fails on it as it would on its own.
bool hasLibwmfCharmap(FT_Face face) {
  if (!face->charmap) return false;
  switch (face->charmap->encoding) {
    case FT_ENCODING_ADOBE_STANDARD:
    case FT_ENCODING_ADOBE_CUSTOM:
    case FT_ENCODING_MS_SYMBOL:
    case FT_ENCODING_UNICODE:
      return true;
    default:
      return false;
  }
}

}  // namespace

void lendWmfFonts(wmfAPI* api) {
  wmfFontmapData* map = fontmapOf(api);
  if (!map || !map->cache || map->cache[0].name || map->GS.len || map->FD.len) return;
  ThreadFonts& fonts = threadFonts();
  const FT_Library shared = fonts.library();
  if (!shared) return;
  // libwmf's cache is a list ended by a null name that it grows by 16 entries
  // when an entry is added at an index of 15 modulo 16: allocated so.
  const std::size_t count = fonts.faces_.size();
  auto* cache = static_cast<wmfFT_CacheEntry*>(
      wmf_realloc(api, map->cache, (count / 16 + 1) * 16 * sizeof(wmfFT_CacheEntry)));
  if (!cache) return;
  map->cache = cache;
  std::size_t filled = 0;
  for (const KeptFace& kept : fonts.faces_) {
    char* name = wmf_strdup(api, kept.name.c_str());
    char* path = wmf_strdup(api, kept.path.c_str());
    if (!name || !path) break;
    cache[filled++] = wmfFT_CacheEntry{name, path, kept.face};
  }
  cache[filled].name = nullptr;
  if (map->Library) FT_Done_FreeType(map->Library);  // nothing opened with it yet
  map->Library = shared;
}

void reclaimWmfFonts(wmfAPI* api) {
  wmfFontmapData* map = fontmapOf(api);
  ThreadFonts& fonts = threadFonts();
  if (!map || !fonts.owns(map->Library)) return;
  for (std::size_t i = 0; map->cache && map->cache[i].name; ++i) {
    const wmfFT_CacheEntry& entry = map->cache[i];
    if (!entry.face || fonts.keeps(entry.face)) continue;
    ++fonts.opened_;
    if (entry.path && hasLibwmfCharmap(entry.face))
      fonts.faces_.push_back(KeptFace{entry.name, entry.path, entry.face});
    else
      FT_Done_Face(entry.face);
  }
  map->Library = nullptr;  // wmf_api_destroy frees the library it finds here
}

int wmfFontFilesOpened() { return threadFonts().opened_; }

void forgetWmfFonts() { threadFonts().forget(); }

}  // namespace wren
