/*
 * Keeps the application's settings by turning each question into a read or write of one ini file,
 * held in ini_. The recent list is stored as keys numbered from 1, and its methods share one
 * scheme: the key count gives the last number, adding writes the next number, and removing closes
 * the gap it leaves.
 */
#include "shell/window/AppSettings.h"

#include "platform/AppPaths.h"

#include <utility>

namespace window {

namespace {

const QString kRecent = QStringLiteral("RECENT");
const QString kFolx = QStringLiteral("FOLX");
const QString kSavingRemind = QStringLiteral("Saving Remind");
const QString kAbout = QStringLiteral("ABOUT");

QString recentKey(int number) {
  return QStringLiteral("Names%1").arg(number);
}

}  // namespace

AppSettings::AppSettings(QString settingsFile) : ini_(std::move(settingsFile)) {}

QString AppSettings::defaultFile() {
  return platform::applicationDataFolder() + QStringLiteral("Config.ini");
}

QStringList AppSettings::recentDocuments() const {
  QStringList paths;
  const int count = ini_.keyCount(kRecent);
  for (int k = 1; k <= count; ++k) {
    const QString path = ini_.value(kRecent, recentKey(k));
    if (!path.isEmpty()) paths << path;
  }
  return paths;
}

void AppSettings::addRecent(const QString& path) {
  if (path.isEmpty() || !ini_.create()) return;
  const int count = ini_.keyCount(kRecent);
  // A path already listed keeps its old position. With three entries and a new path, count is 3
  // and the path is written to Names4.
  for (int k = 1; k <= count; ++k)
    if (ini_.value(kRecent, recentKey(k)) == path) return;
  ini_.setValue(kRecent, recentKey(count + 1), path);
}

void AppSettings::removeRecent(const QString& path) {
  if (path.isEmpty() || !ini_.exists()) return;
  const int count = ini_.keyCount(kRecent);
  int found = 0;
  for (int k = 1; k <= count && found == 0; ++k)
    if (ini_.value(kRecent, recentKey(k)) == path) found = k;
  if (found == 0) return;
  // Ascending order matters, as each key may be overwritten only after its value was copied down.
  // Removing B from A, B, C gives found 2: Names2 becomes C, and the leftover Names3 is then
  // deleted.
  for (int j = found; j < count; ++j)
    ini_.setValue(kRecent, recentKey(j), ini_.value(kRecent, recentKey(j + 1)));
  ini_.removeKey(kRecent, recentKey(count));
}

bool AppSettings::savingRemindEnabled() {
  if (!ini_.create()) return false;
  return ini_.intValue(kFolx, kSavingRemind, 1) != 0;
}

void AppSettings::setSavingRemind(bool enabled) {
  ini_.setValue(kFolx, kSavingRemind, enabled ? QStringLiteral("1") : QStringLiteral("0"));
}

QString AppSettings::homeAddress() const {
  return ini_.value(kAbout, QStringLiteral("Home"), QStringLiteral("https://www.vorlune.com/"));
}

QString AppSettings::supportAddress() const {
  return ini_.value(kAbout, QStringLiteral("Support"), QStringLiteral("support@vorlune.com"));
}

}  // namespace window
