/* Codes and limits shared by the application, its outside libraries and the
 * parser child (kestrel-convert): the document engine's events and open
 * failures, the picture and package limits. Plain C, so that the child and
 * the fuzzers can use it without Qt. The libraries' interfaces are the C++
 * headers beside this one. */
#ifndef QUILLMARK_ENGINES_RECORDS_H
#define QUILLMARK_ENGINES_RECORDS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Event codes an engine reports, in this order: BEGIN; per page PAGE, the
 * TEXT_LINKs, PAGE_DONE; then PAGES_DONE and DONE. PAGE and PAGE_DONE carry
 * (page << 16) | page count in value1, pages from 1, as the parser child
 * sends them. */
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

/* One event of a conversion, as the engine reports it. */
typedef struct EngineEvent {
  int32_t code;
  int32_t value1;
  int32_t value2;
} EngineEvent;

/* ---- Limits ------------------------------------------------------------ */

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

/* A text block laid out in a cell of a Publisher table carries, as a dynamic
 * property of its QTextDocument, the list of ints {table, row, column, rows,
 * columns}: `table` tells the tables of one page apart. The PDF writer notes
 * it for the Office export, which rebuilds the table. */
#define QM_TABLE_CELL_PROPERTY "quillmarkTableCell"

#ifdef __cplusplus
}
#endif

#endif /* QUILLMARK_ENGINES_RECORDS_H */
