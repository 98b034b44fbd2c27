// An Office Open XML package being made: its parts, their content types and
// relationships, written as one ZIP file with [Content_Types].xml first.
#pragma once

#include <QByteArray>
#include <QMarginsF>
#include <QString>
#include <QXmlStreamWriter>

#include <map>
#include <utility>
#include <vector>

namespace heron {

// Relationship type URIs.
namespace rel {
inline constexpr char kOfficeDocument[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
inline constexpr char kStyles[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
inline constexpr char kImage[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
inline constexpr char kSlide[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/slide";
inline constexpr char kSlideMaster[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/slideMaster";
inline constexpr char kSlideLayout[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/slideLayout";
inline constexpr char kTheme[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme";
}  // namespace rel

// Namespace URIs.
namespace ns {
inline constexpr char kRelationships[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr char kDrawing[] = "http://schemas.openxmlformats.org/drawingml/2006/main";
inline constexpr char kPicture[] = "http://schemas.openxmlformats.org/drawingml/2006/picture";
}  // namespace ns

// The relationships of one part (or of the package), numbered rId1, rId2, ...
class Relationships {
 public:
  // Adds a relationship and returns its id.
  QString add(const char* type, const QString& target);
  QByteArray xml() const;

 private:
  std::vector<std::pair<QString, QString>> entries_;  // type, target
};

class OoxmlPackage {
 public:
  OoxmlPackage();

  // A part with its own content type (an Override).
  void addPart(const QString& name, const QString& contentType, QByteArray data);
  // A part whose type comes from its extension (png, rels, xml).
  void addPart(const QString& name, QByteArray data);

  // Writes the package to `path`; false (and no file) when it cannot.
  bool write(const QString& path) const;

 private:
  QByteArray contentTypesXml() const;
  std::map<QString, QString> defaults_;                    // extension, content type
  std::vector<std::pair<QString, QString>> overrides_;     // part name, content type
  std::vector<std::pair<QString, QByteArray>> parts_;      // in the order added
};

// The pictures of a package, each stored once however often it is shown:
// "<folder>/image1.png", "<folder>/image2.png", ...
class MediaParts {
 public:
  explicit MediaParts(QString folder) : folder_(std::move(folder)) {}
  // Adds `png` to `package` unless it holds it already; the file name of its
  // part ("image1.png").
  QString add(OoxmlPackage& package, const QByteArray& png);

 private:
  QString folder_;
  std::map<QByteArray, QString> names_;  // by content
};

// Text for XML character data: characters XML 1.0 does not allow are dropped.
QString xmlSafe(const QString& text);

// A QXmlStreamWriter over a byte array that starts a standalone document.
class XmlPart {
 public:
  XmlPart();
  QXmlStreamWriter& xml() { return writer_; }
  // Ends the document and returns its bytes.
  QByteArray finish();

 private:
  QByteArray data_;
  QXmlStreamWriter writer_;
};

// The attributes of a text body (a:bodyPr, wps:bodyPr) just started: its
// text wraps at the box's width, from the top, `insets` (points) from its edges.
void textBodyAttributes(QXmlStreamWriter& w, const QMarginsF& insets);

// Units: EMU (12700 per point) and twentieths of a point.
inline qint64 emu(double points) { return qint64(points * 12700.0 + (points < 0 ? -0.5 : 0.5)); }
inline qint64 twips(double points) { return qint64(points * 20.0 + (points < 0 ? -0.5 : 0.5)); }

}  // namespace heron
