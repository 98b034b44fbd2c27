// A document engine for tests: the "Publisher file" is a script of events,
// one per line: "code value1 value2". For every OS_PAGE event it writes the
// two page documents of that page. The line "escape TEXT" calls escapeText
// and writes the answer to outputBase + ".escaped".
#include "engines/DocumentEngine.h"

#include <QFile>

#include <sstream>
#include <string>

namespace {

void writeFile(const QString& path, const QByteArray& content) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(content);
}

class FakeEngine final : public engines::DocumentEngine {
 public:
  bool isReady() const override { return true; }
  void setResolution(int, int) override {}

  platform::Result convert(const engines::EngineRequest& request) override {
    QFile script(request.sourcePath);
    if (!script.open(QIODevice::ReadOnly)) return {};
    for (const QByteArray& line : script.readAll().split('\n')) {
      if (line.startsWith("escape ")) {
        writeFile(request.outputBase + QStringLiteral(".escaped"), request.escapeText(line.mid(7)));
        continue;
      }
      std::istringstream fields(line.toStdString());
      engines::EngineEvent event{0, 0, 0};
      if (!(fields >> event.code)) continue;
      fields >> event.value1 >> event.value2;
      if (event.code == OS_PAGE) {
        const QString n = QString::number(static_cast<uint32_t>(event.value1) >> 16);
        writeFile(request.outputBase + QLatin1Char('_') + n + QStringLiteral(".svg"), "<svg/>");
        writeFile(request.outputBase + QLatin1Char('_') + n + QStringLiteral("_4pdf.svg"), "<svg/>");
      }
      request.report(event);
    }
    return {};
  }
};

}  // namespace

extern "C" QM_EXPORT engines::DocumentEngine* quillmarkDocumentEngine(int interfaceVersion) {
  if (interfaceVersion != QUILLMARK_INTERFACE_VERSION) return nullptr;
  static FakeEngine engine;
  return &engine;
}
