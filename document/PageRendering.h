// Rendering of page documents through the SVG library (libfinch): the page
// picture files and the PDF backgrounds of buildPages.
//
// The library takes UTF-8 paths. A library built for an 8-bit code page may
// create the file under the code-page reading of those bytes, so every call
// is followed by fixUpAnsiName on its target. Main thread only.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace document {

// Decodes an 8-bit file name with the system's code page (the locale's).
QString decodeSystemName(const QByteArray& name);
using NameDecoder = QString (*)(const QByteArray& name);

// Reads the UTF-8 bytes of `target` once with `ansi` and once as UTF-8; when
// the two names differ, moves the file from the first name to the second
// (an existing file under the second name is kept). Returns whether a file
// was moved.
bool fixUpAnsiName(const QString& target, NameDecoder ansi = decodeSystemName);

// svgToPng and svgToPdf, each followed by fixUpAnsiName. True when the
// target exists afterwards (the library's own result is not relied on).
bool renderPageToPng(const QString& svgPath, const QString& pngPath);
bool renderPageToPdf(const QString& svgPath, const QString& pdfPath);

// Draws the page document `svgPath` over white into `area` of `target` (an
// RGB32 picture), one pixel per SVG unit, clipped to the area: no file is
// written. False when the page cannot be drawn.
bool renderPageInto(const QString& svgPath, QImage& target, const QRect& area);

class PageRecord;

// The page picture of `page` (framed by its margin) rendered for `scale`:
// (page size + margins) x scale pixels, from the page's PDF background
// (drawn by libfinch) so that it stays sharp. A page without a readable background (a blank page)
// shows white; a page whose background cannot be rendered gets its page
// picture scaled smoothly.
QImage renderPagePicture(const PageRecord& page, double scale);

}  // namespace document
