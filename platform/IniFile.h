// A settings file with Windows INI semantics: "[section]" lines, then one
// "key=value" line per key. Section and key names compare without regard to
// letter case, keys with blanks ("Saving Remind") are kept as written, and
// blanks around names and values are not part of them. A value in matching
// quotes reads without the quotes. The text is UTF-8; a leading byte-order
// mark is skipped when reading.
//
// Every operation opens the file, reads or writes it and lets it go: nothing
// is held between calls, so other programs and other runs see each change at
// once. Writes go through a temporary file that replaces the old one, so a
// failed write leaves the file as it was. When a section or key appears more
// than once, the first one counts, as with the Windows routines.
#pragma once

#include <QString>

namespace platform {

class IniFile {
 public:
  explicit IniFile(QString path);

  const QString& path() const { return path_; }

  // Whether the file exists (as a file, not a folder).
  bool exists() const;

  // Creates the file empty (no byte-order mark) when it does not exist; an
  // existing file is left as it is. Returns whether the file exists now. The
  // folder is not created.
  bool create();

  // The value of `key` in `section`, or `defaultValue` when the file, the
  // section or the key is missing.
  QString value(const QString& section, const QString& key,
                const QString& defaultValue = {}) const;

  // The value read as an integer as the Windows routine reads it: an optional
  // sign, then decimal digits (or "0x" and hex digits), the rest ignored; a
  // value without digits reads as 0. `defaultValue` when the key is missing or
  // its value is empty.
  int intValue(const QString& section, const QString& key, int defaultValue) const;

  // Writes `key`=`value` in `section`: the key's line is replaced in place
  // (keeping the name as first written), a new key goes at the end of its
  // section, a new section at the end of the file. Creates the file when it
  // is missing. A value with blanks at its ends or in quotes is written in
  // quotes, so that it reads back as it was. Refused (false, nothing written)
  // when the value holds a line break, the key is empty or holds '=', the
  // section holds ']', or the file exists but cannot be read. Returns whether
  // the file was written.
  bool setValue(const QString& section, const QString& key, const QString& value);

  // Deletes the key's line. Returns true when the key is gone (also when it
  // was not there); false when the file could not be written.
  bool removeKey(const QString& section, const QString& key);

  // The number of key lines in `section`, whatever their keys (blank lines
  // and ";" comments do not count); 0 when the file or section is missing.
  int keyCount(const QString& section) const;

 private:
  QString path_;
};

}  // namespace platform
