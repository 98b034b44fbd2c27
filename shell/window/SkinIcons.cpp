/*
 * Finds the window's icons and renders its welcome picture from SVG resources. A request for an
 * icon maps the window's own name to a desktop theme name; the theme's icon is used if it exists,
 * otherwise the built-in drawing. Built-in icons are kept in one cache for the life of the
 * process, while the theme is asked again on each request. The welcome picture bypasses both the
 * theme and the cache and is drawn anew for each call.
 */
#include "shell/window/SkinIcons.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace window {

namespace {

// "open" becomes ":/skin/icons/open.svg", so a drawing's file name must equal the icon name.
QString resourcePath(const QString& name) {
  return QStringLiteral(":/skin/icons/%1.svg").arg(name);
}

}  // namespace

QIcon SkinIcons::ownIcon(const QString& name) {
  // A name without a drawing is cached too, as a null icon, so the resource lookup runs once per
  // name. The existence check matters because a QIcon built from a missing file is not null.
  static QHash<QString, QIcon> rendered;
  const auto found = rendered.constFind(name);
  if (found != rendered.constEnd()) return *found;
  // Qt's SVG icon engine draws each size when it is first asked for, so
  // that every size is crisp and none costs anything before it is shown.
  const QIcon icon = QFile::exists(resourcePath(name)) ? QIcon(resourcePath(name)) : QIcon();
  rendered.insert(name, icon);
  return icon;
}

QString SkinIcons::standardName(const QString& name) {
  static const QHash<QString, QString> names = {
      {QStringLiteral("open"), QStringLiteral("document-open")},
      {QStringLiteral("save"), QStringLiteral("document-save")},
      {QStringLiteral("print"), QStringLiteral("document-print")},
      {QStringLiteral("word"), QStringLiteral("x-office-document")},
      {QStringLiteral("powerpoint"), QStringLiteral("x-office-presentation")},
      {QStringLiteral("image"), QStringLiteral("image-x-generic")},
      {QStringLiteral("add-text"), QStringLiteral("insert-text")},
      {QStringLiteral("add-image"), QStringLiteral("insert-image")},
      {QStringLiteral("rotate"), QStringLiteral("object-rotate-right")},
      {QStringLiteral("remove"), QStringLiteral("edit-delete")},
      {QStringLiteral("undo"), QStringLiteral("edit-undo")},
      {QStringLiteral("cut"), QStringLiteral("edit-cut")},
      {QStringLiteral("copy"), QStringLiteral("edit-copy")},
      {QStringLiteral("paste"), QStringLiteral("edit-paste")},
      {QStringLiteral("delete"), QStringLiteral("edit-delete")},
      {QStringLiteral("redo"), QStringLiteral("edit-redo")},
      {QStringLiteral("bold"), QStringLiteral("format-text-bold")},
      {QStringLiteral("italic"), QStringLiteral("format-text-italic")},
      {QStringLiteral("underline"), QStringLiteral("format-text-underline")},
      {QStringLiteral("align-left"), QStringLiteral("format-justify-left")},
      {QStringLiteral("align-center"), QStringLiteral("format-justify-center")},
      {QStringLiteral("align-right"), QStringLiteral("format-justify-right")},
      {QStringLiteral("page-up"), QStringLiteral("go-up")},
      {QStringLiteral("page-down"), QStringLiteral("go-down")},
      {QStringLiteral("first-page"), QStringLiteral("go-first")},
      {QStringLiteral("previous-page"), QStringLiteral("go-previous")},
      {QStringLiteral("next-page"), QStringLiteral("go-next")},
      {QStringLiteral("last-page"), QStringLiteral("go-last")},
      {QStringLiteral("about"), QStringLiteral("help-about")},
      {QStringLiteral("exit"), QStringLiteral("application-exit")},
  };
  // A name outside the table, such as "font-grow", gives an empty string, which makes icon() use
  // the built-in drawing.
  return names.value(name);
}

QIcon SkinIcons::icon(const QString& name) {
  const QIcon own = ownIcon(name);
  const QString standard = standardName(name);
  if (standard.isEmpty() || !QIcon::hasThemeIcon(standard)) return own;
  return QIcon::fromTheme(standard, own);
}

QSize SkinIcons::welcomeSize() {
  return QSvgRenderer(resourcePath(QStringLiteral("welcome"))).defaultSize();
}

QPixmap SkinIcons::welcomePicture(QSize size) {
  QSvgRenderer renderer(resourcePath(QStringLiteral("welcome")));
  // A missing or unreadable drawing, or a size with no area, gives a null pixmap.
  if (!renderer.isValid() || size.isEmpty()) return {};
  QPixmap pixmap(size);
  // A new pixmap's contents are undefined, so the margins must be cleared before drawing.
  pixmap.fill(Qt::transparent);
  // A 400x300 drawing asked for at 800x800 is scaled to 800x600 and starts 100 pixels down.
  // Dividing by 2.0 keeps the half pixel of an odd margin.
  const QSize fitted = renderer.defaultSize().scaled(size, Qt::KeepAspectRatio);
  const QRectF target((size.width() - fitted.width()) / 2.0, (size.height() - fitted.height()) / 2.0,
                      fitted.width(), fitted.height());
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter, target);
  return pixmap;
}

}  // namespace window
