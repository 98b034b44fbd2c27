#include "document/PageRendering.h"

#include "engines/EntryTable.h"

#include <QFile>
#include <QStringDecoder>

namespace document {

QString decodeSystemName(const QByteArray& name) {
  QStringDecoder decoder(QStringDecoder::System);
  return decoder.decode(name);
}

bool fixUpAnsiName(const QString& target, NameDecoder ansi) {
  const QByteArray bytes = target.toUtf8();
  const QString asAnsi = ansi(bytes);
  const QString asUtf8 = QString::fromUtf8(bytes);
  if (asAnsi == asUtf8) return false;
  return QFile::exists(asAnsi) && QFile::rename(asAnsi, asUtf8);
}

namespace {

template <typename Op>
bool render(Op op, const QString& svgPath, const QString& target) {
  const QByteArray source = svgPath.toUtf8();
  const QByteArray output = target.toUtf8();
  engines::call(op, source.constData(), output.constData());
  fixUpAnsiName(target);
  return QFile::exists(target);
}

}  // namespace

bool renderPageToPng(const QString& svgPath, const QString& pngPath) {
  return render(engines::finch::svgToPng, svgPath, pngPath);
}

bool renderPageToPdf(const QString& svgPath, const QString& pdfPath) {
  return render(engines::finch::svgToPdf, svgPath, pdfPath);
}

}  // namespace document
