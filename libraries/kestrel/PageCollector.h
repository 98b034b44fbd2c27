// The drawing interface handed to libmspub: collects the document into a
// DocumentModel (pages, shapes, text boxes, tables, pictures) and writes
// nothing. Stacking indexes are given here, in drawing order per page.
#pragma once

#include "PageModel.h"
#include "TableBorders.h"

#include <librevenge/librevenge.h>

#include <ctime>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace kestrel {

class PageCollector : public librevenge::RVNGDrawingInterface {
 public:
  PageCollector(double dpiX, double dpiY) : dpiX_(dpiX), dpiY_(dpiY) {}

  DocumentModel& model() { return model_; }

  void startDocument(const librevenge::RVNGPropertyList&) override {}
  void endDocument() override {}
  void setDocumentMetaData(const librevenge::RVNGPropertyList&) override {}
  void defineEmbeddedFont(const librevenge::RVNGPropertyList&) override {}
  void startPage(const librevenge::RVNGPropertyList& props) override;
  void endPage() override;
  void startMasterPage(const librevenge::RVNGPropertyList& props) override;
  void endMasterPage() override;
  void setStyle(const librevenge::RVNGPropertyList& props) override;
  // Layers nest like groups (the library opens one per group and per
  // clipped shape).
  void startLayer(const librevenge::RVNGPropertyList& props) override { openGroup(props); }
  void endLayer() override { closeGroup(); }
  void startEmbeddedGraphics(const librevenge::RVNGPropertyList&) override {}
  void endEmbeddedGraphics() override {}
  void openGroup(const librevenge::RVNGPropertyList& props) override;
  void closeGroup() override;
  void drawRectangle(const librevenge::RVNGPropertyList& props) override;
  void drawEllipse(const librevenge::RVNGPropertyList& props) override;
  void drawPolygon(const librevenge::RVNGPropertyList& props) override;
  void drawPolyline(const librevenge::RVNGPropertyList& props) override;
  void drawPath(const librevenge::RVNGPropertyList& props) override;
  void drawGraphicObject(const librevenge::RVNGPropertyList& props) override;
  void drawConnector(const librevenge::RVNGPropertyList& props) override;
  void startTextObject(const librevenge::RVNGPropertyList& props) override;
  void endTextObject() override;
  void startTableObject(const librevenge::RVNGPropertyList& props) override;
  void openTableRow(const librevenge::RVNGPropertyList& props) override;
  void closeTableRow() override {}
  void openTableCell(const librevenge::RVNGPropertyList& props) override;
  void closeTableCell() override;
  void insertCoveredTableCell(const librevenge::RVNGPropertyList&) override {}
  void endTableObject() override;
  void insertTab() override { appendText("\t"); }
  void insertSpace() override { appendText(" "); }
  void insertText(const librevenge::RVNGString& text) override { appendText(text.cstr()); }
  void insertLineBreak() override { appendText(kLineBreak); }
  void insertField(const librevenge::RVNGPropertyList& props) override;
  void openOrderedListLevel(const librevenge::RVNGPropertyList& props) override;
  void openUnorderedListLevel(const librevenge::RVNGPropertyList& props) override;
  void closeOrderedListLevel() override { closeListLevel(); }
  void closeUnorderedListLevel() override { closeListLevel(); }
  void openListElement(const librevenge::RVNGPropertyList& props) override;
  void closeListElement() override { closeParagraph(); }
  void defineParagraphStyle(const librevenge::RVNGPropertyList&) override {}
  void openParagraph(const librevenge::RVNGPropertyList& props) override;
  void closeParagraph() override;
  void defineCharacterStyle(const librevenge::RVNGPropertyList&) override {}
  void openSpan(const librevenge::RVNGPropertyList& props) override;
  void closeSpan() override;
  void openLink(const librevenge::RVNGPropertyList&) override {}
  void closeLink() override {}

 private:
  std::vector<Item>* currentList();
  Item& addItem(Item::Kind kind, const librevenge::RVNGPropertyList& props);
  void appendText(const char* utf8);
  Paragraph* currentParagraph();
  // Opens a span in `style`, led by the pending list label if any.
  Span& startSpan(Paragraph& paragraph, const Span& style);
  // Filled arrowheads after the line just added, from the markers in force.
  void addArrowheads(const librevenge::RVNGPropertyList& props, const std::vector<Point>& points);

  void closeListLevel();
  // The label of the next element of the innermost list: its bullet, or its
  // number in the level's format with prefix and suffix.
  std::string nextListLabel();

  // A list level: a bullet, or a numbering format and the next number.
  struct ListLevel {
    std::string bullet;
    std::string format, prefix, suffix;
    int next = 1;
  };

  double dpiX_, dpiY_;
  DocumentModel model_;
  Page* page_ = nullptr;              // page or master being collected
  std::vector<Item*> groups_;         // open groups; null for one opened outside a page
  std::vector<ListLevel> lists_;      // open list levels, innermost last
  librevenge::RVNGPropertyList style_;  // the last setStyle

  // Text being collected.
  bool inText_ = false;
  TextBox text_;
  Span spanStyle_;
  bool inSpan_ = false;
  std::string pendingLabel_;  // list label for the element's first span
  // Tables.
  bool inTable_ = false;
  std::vector<std::vector<Paragraph>> cells_;  // grid, row by row
  std::vector<std::vector<bool>> cellUsed_;
  int cellRow_ = -1, cellColumn_ = -1;
  std::vector<Paragraph> cellParagraphs_;
  double tableRowsHeight_ = 0;
  int tableColumns_ = 0;
  std::vector<double> tableColumnWidths_, tableRowHeights_;
  std::vector<CellFrame> tableCells_;  // for the borders
  int nextStackIndex_ = 0;
};

// Fill, stroke and shadow from a style property list.
ShapeStyle readShapeStyle(const librevenge::RVNGPropertyList& props, double dpiX, double dpiY);

// The text of a date or time field as of `when`, from the field's
// librevenge:format (days, months, years, hours... and literal text), or in
// the locale's short form when the field has no format.
std::string fieldDateText(const librevenge::RVNGPropertyList& field, std::time_t when);

// The pixel size of a PNG, BMP or GIF given in base64, or nothing.
std::optional<std::pair<int, int>> picturePixelSize(const std::string& base64);

// A list number in a librevenge num-format: 1, a, A, i or I.
std::string listNumber(int value, const std::string& format);

// The data URI type of a picture: one of the types the page model recognises
// when the bytes or libmspub's MIME type say so, else the MIME type as given.
std::string pictureType(const std::string& mime, const std::string& base64);

}  // namespace kestrel
