// Checks of WMF and EMF data made before libwmf or libemf2svg see it. Those
// libraries trust the sizes a file declares: a record buffer as large as the
// header claims, bitmaps as large as their headers say, a record that reaches
// past the end of the file. Here every record must lie within the file, and
// what the picture would have the converters allocate (the largest record,
// its bitmaps, its records, points and characters altogether) must keep to
// the limits of PictureLimits.h. Any thread.
#pragma once

#include <QByteArray>
#include <QString>

namespace wren {

// Empty when `data` may go to libwmf, else why not.
QString checkWmf(const QByteArray& data);

// Empty when `data` may go to libemf2svg, else why not.
QString checkEmf(const QByteArray& data);

// EMF data that checkEmf passed, as libemf2svg must get it: ending with an
// end record. The converter reads record after record until one, past the
// end of its buffer when the file has none (cut short, or its last record
// damaged); the records up to the last whole one are kept and an end record
// follows them.
QByteArray emfEndingWithEndRecord(const QByteArray& data);

}  // namespace wren
