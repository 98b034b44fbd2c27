// The face a PDF font name stands for: "ABCDEF+LiberationSans-BoldItalic"
// is Arial, bold and italic. Office documents name families as word
// processors know them, so the metric-compatible free families found in
// PDFs made on Linux map back to the families they stand in for.
#pragma once

#include <QString>

namespace heron {

struct FontFace {
  QString family;
  bool bold = false;
  bool italic = false;
};

// Strips a subset prefix, reads the style words ("Bold", "Italic",
// "Oblique", ...) and maps the family name. An empty name gives "Arial".
FontFace fontFaceFromPdfName(const QString& pdfName);

}  // namespace heron
