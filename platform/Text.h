// UTF-8 / UTF-16 helpers for the exchange records and page documents.
// Inside the application text is QString (UTF-16); page documents are UTF-8;
// the outside libraries take NUL-terminated UTF-16 or UTF-8 buffers.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <string>

namespace platform {

QString fromUtf16(const char16_t* text);
QString fromUtf16(const char16_t* text, std::size_t units);
std::u16string toUtf16(const QString& text);

QString fromUtf8(const char* text);
QString fromUtf8(const std::string& text);
std::string toUtf8(const QString& text);

}  // namespace platform
