// An SVG document loaded with librsvg, refused when its size is absurd, and
// rendered with cairo. Shared by the outside libraries that rasterise SVG
// (page documents in libfinch, converted metafiles in libwren).
#pragma once

#include <cstddef>
#include <memory>

typedef struct _RsvgHandle RsvgHandle;
typedef struct _cairo cairo_t;

namespace qm {

class SvgDocument {
 public:
  // Documents beyond these are refused rather than rendered: a damaged or
  // hostile file must not take the process's memory.
  struct Limits {
    double maxSide;
    double maxPixels;
  };

  SvgDocument();
  ~SvgDocument();
  SvgDocument(const SvgDocument&) = delete;
  SvgDocument& operator=(const SvgDocument&) = delete;

  // Loads a document and reads its size in user units (CSS pixels at
  // `unitsPerInch`). False when unreadable, empty or beyond `limits`.
  bool loadFile(const char* path, Limits limits, double unitsPerInch = 96);
  bool loadData(const char* data, std::size_t size, Limits limits, double unitsPerInch = 96);

  double width() const { return width_; }
  double height() const { return height_; }

  // Renders the whole document stretched over (0, 0, width, height) of `cr`
  // (in the context's current user space). False when librsvg or cairo failed.
  bool render(cairo_t* cr, double width, double height) const;

 private:
  bool measure(Limits limits, double unitsPerInch);

  struct HandleDeleter {
    void operator()(RsvgHandle* handle) const;
  };
  std::unique_ptr<RsvgHandle, HandleDeleter> handle_;
  double width_ = 0;
  double height_ = 0;
};

}  // namespace qm
