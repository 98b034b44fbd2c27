/*
 * Asks the desktop over D-Bus to select a file, and opens its folder if that call gets no proper
 * reply. The public function only checks and queues; the blocking work runs later in the
 * application object's thread.
 */
#include "platform/FileManager.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>
#include <QUrl>

namespace platform {

namespace {

bool headless() {
  const QString platform = QGuiApplication::platformName();
  return !qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ||
         platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

void reveal(const QString& path) {
  const QString file = QFileInfo(path).absoluteFilePath();
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
  // ShowItems takes a list of URIs and a startup id, left empty here.
  call << QStringList{QUrl::fromLocalFile(file).toString()} << QString();
  // Blocks the event loop for up to 3000 ms while waiting for the reply.
  const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 3000);
  if (reply.type() == QDBusMessage::ReplyMessage) return;
  QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file).absolutePath()));
}

}  // namespace

void showInFileManager(const QString& path) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || path.isEmpty() || headless()) return;
  // The path is captured by value because the caller has usually returned before the lambda runs.
  QMetaObject::invokeMethod(app, [path] { reveal(path); }, Qt::QueuedConnection);
}

}  // namespace platform
