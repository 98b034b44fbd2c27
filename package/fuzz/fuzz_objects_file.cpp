// libFuzzer target: any bytes as a page's objects.dat. The reader must stay
// within them, and what it reads must survive being written and read again:
// the records of the kinds this application writes, unchanged.
#include "package/ObjectsFile.h"

#include <cstdint>
#include <cstdlib>

namespace {

bool sameRecord(const package::ObjectRecord& a, const package::ObjectRecord& b) {
  return a.kind == b.kind && a.rect == b.rect && a.rotation == b.rotation && a.content == b.content;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  if (const auto header = package::headerText(bytes); header && header->size() > 259) abort();
  const package::DecodedObjects decoded = package::decodeObjects(bytes);
  if (!decoded.magicOk && (!decoded.records.empty() || decoded.damaged)) abort();

  std::vector<package::ObjectRecord> written;
  for (const package::ObjectRecord& record : decoded.records) {
    if (record.kind == package::ObjectRecord::Kind::Table) {
      // Every cell was read, and each cell's length came from the file.
      if (record.cells.size() != record.rowHeights.size() * record.columnWidths.size()) abort();
      continue;
    }
    written.push_back(record);
  }
  const package::DecodedObjects again = package::decodeObjects(package::encodeObjects(written));
  if (!again.magicOk || again.damaged || again.records.size() != written.size()) abort();
  for (size_t i = 0; i < written.size(); ++i)
    if (!sameRecord(again.records[i], written[i])) abort();
  return 0;
}
