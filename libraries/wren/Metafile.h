// Windows metafiles turned into pictures: WMF through libwmf's SVG device, EMF
// through libemf2svg, both rasterised with librsvg.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace wren {

class Metafile {
 public:
  enum class Kind { None, Wmf, Emf };

  // The kind of metafile `head` (the first bytes of a file) starts.
  static Kind sniff(const QByteArray& head);

  // Renders the metafile at `size`, or at its own size (96 dots per inch)
  // when `size` is not valid; transparent where nothing is drawn. A null
  // image when the data is damaged or the picture larger than the limits of
  // PictureLimits.h, with the reason in `why` when given. The data is
  // checked (checkWmf, checkEmf) before libwmf or libemf2svg sees it.
  static QImage render(Kind kind, const QByteArray& data, QSize size = QSize(),
                       QString* why = nullptr);

  // The size render gives without a size asked for, found without drawing:
  // a WMF's from its placeable header or the window it maps (the file's
  // structure checked, its records not played), any other metafile converted
  // and measured. Invalid for a damaged or too large picture (why in `why`).
  static QSize size(Kind kind, const QByteArray& data, QString* why = nullptr);
};

}  // namespace wren
