/* Exchange records and operation signatures shared by the application and its
 * outside libraries (libkestrel, libwren, libfinch, libosprey, libheron).
 *
 * Plain C so that every library can implement it without the application's
 * headers. Pointers and handles have native width; texts named "path" are
 * NUL-terminated UTF-16 unless said otherwise; a nonzero int32 result means
 * success. Nothing may throw across these functions.
 */
#ifndef QUILLMARK_ENGINES_RECORDS_H
#define QUILLMARK_ENGINES_RECORDS_H

#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Version of the interface below. Every library exports
 * `quillmarkInterfaceVersion`; the loader refuses a library that answers
 * another number. */
#define QUILLMARK_INTERFACE_VERSION 4
typedef int32_t (*QmInterfaceVersionFn)(void);

#if defined(__GNUC__)
#define QM_EXPORT __attribute__((visibility("default")))
#else
#define QM_EXPORT
#endif

/* ---- What the libraries report through their notify function --------- */

enum {
  QM_ENGINE_EVENT = 1124,  /* wParam: EngineEvent* */
  QM_OFFICE_REPORT = 2024  /* wParam: a QmOfficeReport; lParam: its data */
};

/* ---- Document engine (libkestrel) ------------------------------------- */

/* Hands a report (QM_ENGINE_EVENT, QM_OFFICE_REPORT) to its receiver
 * `owner`. The data wParam and lParam point to are valid for the call only;
 * the call returns at once, and its result means nothing. */
typedef intptr_t (*QmNotifyWindowFn)(void *owner, uint32_t message, uintptr_t wParam,
                                     intptr_t lParam);
/* XML-escapes a UTF-8 text; the result (UTF-8, NUL-terminated) stays valid
 * until the next call on the same thread. */
typedef const char *(*QmEscapeTextFn)(const char *utf8);

/* Paths are NUL-terminated and of any length; the caller keeps them alive
 * until engineConvert returns. */
typedef struct EngineRequest {
  QmNotifyWindowFn notifyWindow;
  QmEscapeTextFn escapeText;
  const char16_t *sourcePath; /* the Publisher file */
  const char16_t *outputBase; /* work folder + document base name */
  void *owner;                /* handed back to notifyWindow */
} EngineRequest;

/* Event codes an engine reports, in this order: BEGIN; per page PAGE, the
 * TEXT_LINKs, PAGE_DONE; then PAGES_DONE and DONE. */
enum {
  OS_BEGIN = 100,
  OS_PAGES_DONE = 101,
  OS_DONE = 102,
  OS_FOLX_PAGE = 103,
  OS_FOLX_DONE = 104,
  OS_PAGE = 200,
  OS_TEXT_LINK = 201,
  OS_PAGE_DONE = 202,
  /* The open failed; value1 is a QmOpenFailure. Reported after OS_BEGIN and
   * before OS_PAGES_DONE, so that the driver of the open can tell the user. */
  OS_FAILED = 300
};

typedef enum QmOpenFailure {
  QM_FAIL_UNKNOWN = 0,
  QM_FAIL_UNREADABLE = 1,          /* missing, a folder, or no read access */
  QM_FAIL_NOT_PUBLISHER = 2,       /* not a Publisher document */
  QM_FAIL_UNSUPPORTED_VERSION = 3, /* a Publisher version the engine cannot read */
  QM_FAIL_DAMAGED = 4,             /* damaged, or the engine stopped on it */
  QM_FAIL_TIME_LIMIT = 5,          /* the conversion ran past its time limit */
  QM_FAIL_OUTPUT = 6,              /* the page documents could not be written */
  QM_FAIL_NO_PAGES = 7             /* read, but the document holds no page */
} QmOpenFailure;

typedef struct EngineEvent {
  int32_t code;
  int32_t value1;
  int32_t value2;
} EngineEvent;

typedef int32_t (*EngineStartFn)(void);                  /* ordinal 1 */
typedef int32_t (*EngineConvertFn)(EngineRequest *req);  /* ordinal 2 */
/* Page units of the page documents: screen pixels at this resolution (96 by
 * default). Called before engineConvert. */
typedef void (*EngineSetResolutionFn)(int32_t dpiX, int32_t dpiY); /* ordinal 4 */

/* ---- Imaging (libwren) ------------------------------------------------ */

/* The largest picture the imaging library reads, makes or writes; a larger
 * one is refused before it is allocated (some 256 MB at 32 bits a pixel). */
#define QM_MAX_PICTURE_SIDE 32768
#define QM_MAX_PICTURE_PIXELS (64LL * 1024 * 1024)

/* The most a .folx package may unpack to, checked against what its entries
 * declare before anything is written and against the bytes inflated while
 * they are written: a page file (a background PDF or picture, a page's
 * objects with their pictures) is at most 256 MB, a package 2 GB in at most
 * 40,000 entries (10,000 pages), and an entry larger than 4 MB expands at
 * most 100 times (pictures and PDFs hardly compress; a bomb of zeros
 * expands a thousandfold). A page asks for at most 10,000 objects and a
 * table for at most 10,000 cells: each becomes a view. */
#define QM_MAX_PACKAGE_ENTRY_BYTES (256LL * 1024 * 1024)
#define QM_MAX_PACKAGE_BYTES (2048LL * 1024 * 1024)
#define QM_MAX_PACKAGE_ENTRIES 40000
#define QM_MAX_PACKAGE_RATIO 100
#define QM_PACKAGE_RATIO_FLOOR_BYTES (4LL * 1024 * 1024)
#define QM_MAX_PAGE_OBJECTS 10000
#define QM_MAX_TABLE_CELLS 10000

typedef struct QmRect {
  int32_t left, top, right, bottom;
} QmRect;

typedef void *QmCanvas;
/* The "edit window" of a text block: its QTextDocument*. */
typedef void *QmEditWindow;
/* A text block laid out in a cell of a Publisher table carries, as a dynamic
 * property of that QTextDocument, the list of ints {table, row, column, rows,
 * columns}: `table` tells the tables of one page apart. The PDF writer notes
 * it for the Office export, which rebuilds the table. */
#define QM_TABLE_CELL_PROPERTY "quillmarkTableCell"

typedef void (*ImgStartupFn)(void);                                                    /* 1 */
typedef int32_t (*ImgRotateToPngFn)(const char16_t *src, const char16_t *dst, int32_t degrees); /* 2 */
typedef int32_t (*ImgScaleToPngFn)(const char16_t *src, const char16_t *dst, int32_t width,
                                   int32_t height);                                    /* 4 */
typedef int32_t (*ImgShrinkInPlaceFn)(const char16_t *path, int32_t width, int32_t height); /* 6 */
typedef int32_t (*ImgScaleInPlaceFn)(const char16_t *path, double fx, double fy, int32_t zero); /* 7 */
typedef int32_t (*ImgAddMarginFn)(const char16_t *src, const char16_t *dst, uint32_t colour,
                                  int32_t left, int32_t top, int32_t right, int32_t bottom); /* 8 */
typedef int32_t (*ImgBlankFn)(const char16_t *path, int32_t width, int32_t height,
                              uint32_t colour);                                        /* 9 */
typedef QmCanvas (*CanvasOpenFn)(const char16_t *imagePath, int32_t pngFlag, int32_t width,
                                 int32_t height, uint32_t colour);                     /* 11 */
typedef int32_t (*CanvasDrawImageFn)(QmCanvas canvas, const char16_t *imagePath,
                                     const QmRect *rect);                              /* 12 */
typedef int32_t (*CanvasDrawTextFn)(QmCanvas canvas, QmEditWindow edit, const QmRect *rect,
                                    int32_t degrees);                                  /* 13 */
typedef int32_t (*CanvasSaveFn)(QmCanvas canvas, const char16_t *path);                /* 16 */
typedef int32_t (*ImgToJpegFn)(const char16_t *src, const char16_t *dst, int32_t width,
                               int32_t height);                                        /* 17 */
typedef int32_t (*ImgToPngFn)(const char16_t *src, const char16_t *dst, int32_t width,
                              int32_t height);                                         /* 18 */
typedef int32_t (*ImgHasAlphaFn)(const char16_t *path, int32_t *hasAlpha);             /* 19 */
typedef int32_t (*ImgSplitAlphaFn)(const char16_t *src, const char16_t *jpegDst,
                                   const char16_t *pngDst);                            /* 20 */
typedef const char16_t *(*ImgFormatExtFn)(const char16_t *path);                      /* 21 */
typedef void (*ImgShutdownFn)(void);                                                   /* 25 */

/* A picture handed over in memory instead of through a file: width x height
 * 32-bit pixels whose lines lie bytesPerLine apart, 0xAARRGGBB words in native
 * byte order (the layout of QImage::Format_ARGB32_Premultiplied and of cairo's
 * CAIRO_FORMAT_ARGB32), premultiplied when hasAlpha is nonzero, else opaque.
 * The bits are valid only while the sink that receives them runs. */
typedef struct QmPixels {
  int32_t width, height, bytesPerLine, hasAlpha;
  const uint8_t *bits;
} QmPixels;
/* Receives a picture in memory, at most once per call; it copies what it keeps.
 * `context` is the caller's own, passed through unchanged. */
typedef void (*QmPixelSink)(void *context, const QmPixels *pixels);

/* imgScaleToPng and imgAddMargin with the result handed to `sink` instead of
 * written to a file; nonzero when the sink received it. imgScaleToPixels with
 * width and height 0 hands over the picture at its own size (a metafile
 * drawn at its own size). */
typedef int32_t (*ImgScaleToPixelsFn)(const char16_t *src, int32_t width, int32_t height,
                                      QmPixelSink sink, void *context);                /* 26 */
typedef int32_t (*ImgAddMarginToPixelsFn)(const char16_t *src, uint32_t colour, int32_t left,
                                          int32_t top, int32_t right, int32_t bottom,
                                          QmPixelSink sink, void *context);            /* 27 */
/* The size the picture at `src` is read at (a metafile at its own size),
 * found without drawing it where the file tells; nonzero when the file is a
 * picture within the limits, with its size in *width and *height. */
typedef int32_t (*ImgPictureSizeFn)(const char16_t *src, int32_t *width, int32_t *height); /* 28 */

/* ---- SVG rendering (libfinch); paths are UTF-8 -------------------------- */

typedef void (*ThumbStartupFn)(void);                                    /* 1 */
typedef int32_t (*SvgToPngFn)(const char *svgPath, const char *pngPath); /* 2 */
typedef int32_t (*SvgToPdfFn)(const char *svgPath, const char *pdfPath); /* 3 */

/* Pixels the caller owns and a library draws into: width x height 32-bit
 * pixels in the layout of QmPixels, lines bytesPerLine apart. */
typedef struct QmPixelTarget {
  int32_t width, height, bytesPerLine;
  uint8_t *bits;
} QmPixelTarget;
/* svgToPng drawn into `target` instead of a file: the page over white at one
 * pixel per SVG unit from the target's top left, clipped to the target, every
 * pixel opaque; nonzero when drawn. */
typedef int32_t (*SvgToPixelsFn)(const char *svgPath, const QmPixelTarget *target); /* 4 */
/* The first page of the PDF at `pdfPath` drawn over white and stretched to
 * the whole target, every pixel opaque; nonzero when drawn. */
typedef int32_t (*PdfPageToPixelsFn)(const char *pdfPath, const QmPixelTarget *target); /* 5 */

/* ---- PDF output (libosprey); coordinates in points from the top left ---- */

typedef struct QmSize {
  int32_t width, height;
} QmSize;

/* One output PDF in the making, from pdfBegin to pdfEnd. Outputs are
 * independent: several may be written at once, each by one thread at a time
 * (the thread that made it need not be the one that draws). */
typedef struct QmPdfOutput QmPdfOutput;

/* Null when the output cannot be begun. */
typedef QmPdfOutput *(*PdfBeginFn)(const char16_t *outputPath);                     /* 1 */
typedef int32_t (*PdfAddPageFn)(QmPdfOutput *pdf, const char16_t *backgroundPdf,
                                const QmSize *size);                                /* 2 */
/* `edit` must not be used by another thread while it is drawn. */
typedef int32_t (*PdfDrawTextFn)(QmPdfOutput *pdf, QmEditWindow edit, const QmRect *rect,
                                 int32_t degrees, const char16_t *const *fallbackFamilies,
                                 int32_t familyCount);                              /* 3 */
typedef int32_t (*PdfDrawImageFn)(QmPdfOutput *pdf, const char16_t *jpegPath,
                                  const char16_t *maskPath, const QmRect *rect);    /* 4 */
typedef int32_t (*PdfEndPageFn)(QmPdfOutput *pdf);                                  /* 7 */
/* Writes the target and frees the output, whether or not it succeeds. */
typedef int32_t (*PdfEndFn)(QmPdfOutput *pdf);                                      /* 8 */

/* ---- Word and PowerPoint export (libheron) ------------------------------ */

/* What an export is asked to write, per source PDF. */
typedef enum QmOfficeKind { QM_OFFICE_WORD = 0, QM_OFFICE_POWERPOINT = 1 } QmOfficeKind;

/* The export's reports, sent as wParam of the request's message. */
typedef enum QmOfficeReport {
  QM_OFFICE_STARTED = 2,
  QM_OFFICE_PAGE = 3,        /* lParam: (page << 16) | page count, page from 1 */
  QM_OFFICE_PRODUCED = 4,    /* lParam: the produced document's UTF-16 path */
  QM_OFFICE_COMPLETED = 5,   /* always last */
  QM_OFFICE_SOURCE_READ = 6,
  QM_OFFICE_WRITTEN = 7
} QmOfficeReport;

typedef struct OfficeRequest {
  int32_t version;                /* 1 */
  void *window;                   /* the receiver of the progress reports */
  uint32_t message;               /* QM_OFFICE_REPORT */
  char16_t **sourcePdfs;          /* count paths, NUL-terminated, any length */
  char16_t **names;               /* count empty texts */
  char16_t **outputFolders;       /* count paths, NUL-terminated, any length */
  char16_t *tempFolder;           /* a path, NUL-terminated, any length */
  int32_t count;                  /* always 1 */
  int32_t *kinds;                 /* per file: a QmOfficeKind */
  int32_t *options;               /* per file: 0 */
  QmNotifyWindowFn notifyWindow;  /* hands a report to `window` */
  uint8_t reserved[12];
} OfficeRequest;

typedef intptr_t (*OfficeConvertFn)(OfficeRequest *request); /* 1 */
typedef void (*OfficeFinishFn)(void);                        /* 2 */

#ifdef __cplusplus
}
#endif

#endif /* QUILLMARK_ENGINES_RECORDS_H */
