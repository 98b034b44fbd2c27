/*
 * Gathers finished parts in memory and touches the disk only in write(), which generates the
 * content type list from what was added until then. XmlPart builds both that list and the
 * relationship lists. The bytes from Relationships::xml() become part of the package only when
 * they are passed to addPart(), as write() knows nothing of relationships. MediaParts adds its
 * pictures to the package itself, so its names can be used in relationship targets at once.
 */
#include "libraries/heron/OoxmlPackage.h"

#include "package/ZipArchive.h"

#include <QFile>

namespace heron {

QString Relationships::add(const char* type, const QString& target) {
  entries_.emplace_back(QString::fromLatin1(type), target);
  // The size after appending is the id, so the first entry gives rId1. xml() derives the same ids
  // from the positions, so entries must keep their order and never be removed.
  return QStringLiteral("rId%1").arg(entries_.size());
}

QByteArray Relationships::xml() const {
  XmlPart part;
  QXmlStreamWriter& w = part.xml();
  w.writeStartElement(QStringLiteral("Relationships"));
  w.writeDefaultNamespace(
      QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships"));
  for (size_t i = 0; i < entries_.size(); ++i) {
    w.writeStartElement(QStringLiteral("Relationship"));
    w.writeAttribute(QStringLiteral("Id"), QStringLiteral("rId%1").arg(i + 1));
    w.writeAttribute(QStringLiteral("Type"), entries_[i].first);
    w.writeAttribute(QStringLiteral("Target"), entries_[i].second);
    w.writeEndElement();
  }
  w.writeEndElement();
  return part.finish();
}

OoxmlPackage::OoxmlPackage() {
  defaults_[QStringLiteral("rels")] =
      QStringLiteral("application/vnd.openxmlformats-package.relationships+xml");
  defaults_[QStringLiteral("xml")] = QStringLiteral("application/xml");
  defaults_[QStringLiteral("png")] = QStringLiteral("image/png");
}

void OoxmlPackage::addPart(const QString& name, const QString& contentType, QByteArray data) {
  // Part names in the content type list start with a slash, ZIP entry names do not: "a/b.xml" is
  // listed as "/a/b.xml" but stored as "a/b.xml".
  overrides_.emplace_back(QLatin1Char('/') + name, contentType);
  parts_.emplace_back(name, std::move(data));
}

void OoxmlPackage::addPart(const QString& name, QByteArray data) {
  parts_.emplace_back(name, std::move(data));
}

QByteArray OoxmlPackage::contentTypesXml() const {
  XmlPart part;
  QXmlStreamWriter& w = part.xml();
  w.writeStartElement(QStringLiteral("Types"));
  w.writeDefaultNamespace(
      QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types"));
  for (const auto& [extension, type] : defaults_) {
    w.writeStartElement(QStringLiteral("Default"));
    w.writeAttribute(QStringLiteral("Extension"), extension);
    w.writeAttribute(QStringLiteral("ContentType"), type);
    w.writeEndElement();
  }
  for (const auto& [name, type] : overrides_) {
    w.writeStartElement(QStringLiteral("Override"));
    w.writeAttribute(QStringLiteral("PartName"), name);
    w.writeAttribute(QStringLiteral("ContentType"), type);
    w.writeEndElement();
  }
  w.writeEndElement();
  return part.finish();
}

bool OoxmlPackage::write(const QString& path) const {
  bool ok;
  {
    package::ZipWriter zip;
    ok = zip.open(path) && zip.addData(QStringLiteral("[Content_Types].xml"), contentTypesXml());
    for (const auto& [name, data] : parts_) {
      if (!ok) break;
      ok = zip.addData(name, data);
    }
    // close() stands first so that it runs even after a failure; its own failure also makes the
    // result false.
    ok = zip.close() && ok;
  }
  // The writer has left its scope here, so it is gone before the file is removed.
  if (!ok) QFile::remove(path);
  return ok;
}

QString MediaParts::add(OoxmlPackage& package, const QByteArray& png) {
  // The key is the whole PNG data, so only byte-identical pictures share a part.
  auto known = names_.find(png);
  if (known != names_.end()) return known->second;
  const QString name = QStringLiteral("image%1.png").arg(names_.size() + 1);
  package.addPart(folder_ + QLatin1Char('/') + name, png);
  names_.emplace(png, name);
  return name;
}

QString xmlSafe(const QString& text) {
  QString safe;
  safe.reserve(text.size());
  // Whole code points are tested, because the halves of a UTF-16 surrogate pair (0xD800 to 0xDFFF)
  // would each be dropped.
  const auto codePoints = text.toUcs4();
  for (const char32_t c : codePoints) {
    const bool allowed = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
                         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
    if (allowed) safe += QString::fromUcs4(&c, 1);
  }
  return safe;
}

XmlPart::XmlPart() : writer_(&data_) {
  writer_.writeStartDocument(QStringLiteral("1.0"), true);
}

QByteArray XmlPart::finish() {
  // Also closes elements that are still open.
  writer_.writeEndDocument();
  return data_;
}

// Call it before anything is written inside the element, while attributes can still be added. An
// inset of 7.2 points becomes 91440 EMU.
void textBodyAttributes(QXmlStreamWriter& w, const QMarginsF& insets) {
  w.writeAttribute(QStringLiteral("wrap"), QStringLiteral("square"));
  const std::pair<const char*, double> sides[] = {
      {"lIns", insets.left()}, {"tIns", insets.top()}, {"rIns", insets.right()}, {"bIns", insets.bottom()}};
  for (const auto& [name, points] : sides)
    w.writeAttribute(QString::fromLatin1(name), QString::number(emu(points)));
  w.writeAttribute(QStringLiteral("anchor"), QStringLiteral("t"));
}

}  // namespace heron
