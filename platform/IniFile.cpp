#include "platform/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <optional>
#include <utility>

namespace platform {

namespace {

// The file as lines, with the line ending it uses, so that a rewrite keeps it.
struct IniText {
  QStringList lines;
  QString newline = QStringLiteral("\n");
};

std::optional<IniText> readText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray bytes = file.readAll();
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  IniText text;
  if (bytes.contains("\r\n")) text.newline = QStringLiteral("\r\n");
  const QString all = QString::fromUtf8(bytes);
  if (all.isEmpty()) return text;
  text.lines = all.split(QLatin1Char('\n'));
  if (text.lines.last().isEmpty()) text.lines.removeLast();  // the final line ending
  for (QString& line : text.lines)
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
  return text;
}

bool writeText(const QString& path, const IniText& text) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  QString all;
  for (const QString& line : text.lines) all += line + text.newline;
  file.write(all.toUtf8());
  return file.commit();
}

bool isSkipped(const QString& trimmed) {
  return trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';'));
}

// The section name of a "[name]" line, or nothing for any other line.
std::optional<QString> sectionName(const QString& line) {
  const QString trimmed = line.trimmed();
  if (!trimmed.startsWith(QLatin1Char('['))) return std::nullopt;
  const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
  return trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed();
}

// A key line split at its first '='; a line without one is a key without value.
struct KeyLine {
  QString key;
  QString value;
};

std::optional<KeyLine> keyLine(const QString& line) {
  const QString trimmed = line.trimmed();
  if (isSkipped(trimmed) || sectionName(trimmed)) return std::nullopt;
  const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
  if (equals < 0) return KeyLine{trimmed, {}};
  QString value = trimmed.mid(equals + 1).trimmed();
  if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
      value.back() == value.front())
    value = value.mid(1, value.size() - 2);
  return KeyLine{trimmed.left(equals).trimmed(), value};
}

bool sameName(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The lines [first, end) that belong to a section, after its header line.
struct SectionRange {
  qsizetype header = -1;
  qsizetype first = 0;
  qsizetype end = 0;
};

std::optional<SectionRange> findSection(const QStringList& lines, const QString& section) {
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const auto name = sectionName(lines[i]);
    if (!name || !sameName(*name, section)) continue;
    qsizetype end = i + 1;
    while (end < lines.size() && !sectionName(lines[end])) ++end;
    return SectionRange{i, i + 1, end};
  }
  return std::nullopt;
}

// The index of the key's line within the section, or -1.
qsizetype findKey(const QStringList& lines, const SectionRange& range, const QString& key) {
  for (qsizetype i = range.first; i < range.end; ++i) {
    const auto line = keyLine(lines[i]);
    if (line && sameName(line->key, key)) return i;
  }
  return -1;
}

std::optional<QString> lookUp(const QString& path, const QString& section, const QString& key) {
  const auto text = readText(path);
  if (!text) return std::nullopt;
  const auto range = findSection(text->lines, section);
  if (!range) return std::nullopt;
  const qsizetype at = findKey(text->lines, *range, key);
  if (at < 0) return std::nullopt;
  return keyLine(text->lines[at])->value;
}

// Reads a leading integer: a sign, then decimal digits or "0x" and hex
// digits; the rest of the text is ignored. Out of range reads as the nearest
// int.
int leadingInteger(const QString& value) {
  const bool negative = value.startsWith(QLatin1Char('-'));
  qsizetype begin = negative || value.startsWith(QLatin1Char('+')) ? 1 : 0;
  int base = 10;
  if (value.mid(begin, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0) {
    base = 16;
    begin += 2;
  }
  const auto isDigit = [base](QChar c) {
    return c.unicode() < 128 && (c.isDigit() || (base == 16 && QStringLiteral("abcdefABCDEF").contains(c)));
  };
  qsizetype end = begin;
  while (end < value.size() && isDigit(value[end])) ++end;
  if (end == begin) return 0;
  bool ok = false;
  const qlonglong number = value.mid(begin, end - begin).toLongLong(&ok, base);
  const qlonglong limited = ok ? std::min<qlonglong>(number, INT_MAX) : INT_MAX;
  return static_cast<int>(negative ? -limited : limited);
}

bool hasLineBreak(const QString& text) {
  return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// Whether a section and key can be written so that they read back as they
// are: one line each, a key without '=' that is not taken for a section or a
// comment.
bool isWritable(const QString& section, const QString& key) {
  const QString trimmedKey = key.trimmed();
  return !hasLineBreak(section) && !section.contains(QLatin1Char(']')) && !hasLineBreak(key) &&
         !trimmedKey.isEmpty() && !trimmedKey.contains(QLatin1Char('=')) &&
         !trimmedKey.startsWith(QLatin1Char('[')) && !trimmedKey.startsWith(QLatin1Char(';'));
}

// The value as written to its line: in quotes when blanks at its ends or a
// pair of quotes around it would otherwise be taken off on reading.
QString storedValue(const QString& value) {
  const bool looksQuoted = value.size() >= 2 &&
                           (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
                           value.back() == value.front();
  if (looksQuoted || value != value.trimmed()) return QLatin1Char('"') + value + QLatin1Char('"');
  return value;
}

}  // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {}

bool IniFile::exists() const {
  return QFileInfo(path_).isFile();
}

bool IniFile::create() {
  if (exists()) return true;
  QFile file(path_);
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return exists();
  file.close();
  return exists();
}

QString IniFile::value(const QString& section, const QString& key,
                       const QString& defaultValue) const {
  return lookUp(path_, section, key).value_or(defaultValue);
}

int IniFile::intValue(const QString& section, const QString& key, int defaultValue) const {
  const auto value = lookUp(path_, section, key);
  if (!value || value->isEmpty()) return defaultValue;
  return leadingInteger(*value);
}

bool IniFile::setValue(const QString& section, const QString& key, const QString& value) {
  // A line break in a value would let it write lines of its own (a file name
  // may hold one): such a value is refused rather than stored cut.
  if (!isWritable(section, key) || hasLineBreak(value)) return false;
  auto read = readText(path_);
  if (!read && exists()) return false;  // unreadable: never replace it with one key
  IniText text = read.value_or(IniText{});
  auto range = findSection(text.lines, section);
  if (!range) {
    text.lines << QStringLiteral("[%1]").arg(section);
    range = SectionRange{text.lines.size() - 1, text.lines.size(), text.lines.size()};
  }
  const qsizetype at = findKey(text.lines, *range, key);
  if (at >= 0) {
    text.lines[at] = keyLine(text.lines[at])->key + QLatin1Char('=') + storedValue(value);
  } else {
    // After the section's last key line, so that blank lines before the next
    // section stay where they are.
    qsizetype insertAt = range->first;
    for (qsizetype i = range->first; i < range->end; ++i)
      if (keyLine(text.lines[i])) insertAt = i + 1;
    text.lines.insert(insertAt, key.trimmed() + QLatin1Char('=') + storedValue(value));
  }
  return writeText(path_, text);
}

bool IniFile::removeKey(const QString& section, const QString& key) {
  auto text = readText(path_);
  if (!text) return !exists();
  const auto range = findSection(text->lines, section);
  if (!range) return true;
  const qsizetype at = findKey(text->lines, *range, key);
  if (at < 0) return true;
  text->lines.removeAt(at);
  return writeText(path_, *text);
}

int IniFile::keyCount(const QString& section) const {
  const auto text = readText(path_);
  if (!text) return 0;
  const auto range = findSection(text->lines, section);
  if (!range) return 0;
  int count = 0;
  for (qsizetype i = range->first; i < range->end; ++i)
    if (keyLine(text->lines[i])) ++count;
  return count;
}

}  // namespace platform
