// libwmf's fonts kept for the thread: a WMF's text fonts are opened from
// their files once a thread, not once a picture, and every picture drawn with
// the kept faces is the picture drawn with faces opened afresh.
#include "libraries/wren/Metafile.h"
#include "libraries/wren/WmfFonts.h"

#include <QImage>
#include <QtEndian>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using wren::Metafile;

QByteArray record(quint16 function, const QList<quint16>& words) {
  QByteArray bytes(6 + 2 * words.size(), '\0');
  qToLittleEndian<quint32>(quint32(3 + words.size()), bytes.data());
  qToLittleEndian<quint16>(function, bytes.data() + 4);
  for (qsizetype i = 0; i < words.size(); ++i) qToLittleEndian<quint16>(words[i], bytes.data() + 6 + 2 * i);
  return bytes;
}

// Bytes as little-endian words, padded with a zero byte to a whole word.
QList<quint16> packed(QByteArray bytes) {
  if (bytes.size() % 2) bytes.append('\0');
  QList<quint16> words;
  for (qsizetype i = 0; i < bytes.size(); i += 2) words.append(qFromLittleEndian<quint16>(bytes.constData() + i));
  return words;
}

struct Text {
  QByteArray face;  // the font's name, as a WMF gives it
  quint16 weight;   // 400 regular, 700 bold
  bool italic;
  QByteArray text;
};

// A 240 x 40 pixel placeable WMF (96 units an inch) writing each text in its
// font, 30 pixels high, one under another.
QByteArray wmfWithTexts(const QList<Text>& texts) {
  const int height = 40 * int(texts.size());
  QByteArray records = record(0x020B, {0, 0}) + record(0x020C, {quint16(height), 240}) +
                       record(0x0102, {1})            // SetBkMode TRANSPARENT
                       + record(0x0209, {0, 0});      // SetTextColor black
  quint32 largest = 0;
  for (qsizetype i = 0; i < texts.size(); ++i) {
    const Text& t = texts[i];
    QByteArray faceName = t.face.left(31);
    faceName.resize(32, '\0');
    QList<quint16> font = {quint16(-30), 0, 0, 0, t.weight,
                           quint16(t.italic ? 1 : 0),  // italic, underline
                           0,                          // strike-out, ANSI character set
                           0, 0};                      // precisions, quality, pitch
    font += packed(faceName);
    QList<quint16> out = {quint16(t.text.size())};
    out += packed(t.text);
    out += {quint16(40 * i + 5), 5};  // y, x
    const QByteArray create = record(0x02FB, font), select = record(0x012D, {0}),
                     text = record(0x0521, out), remove = record(0x01F0, {0});
    records += create + select + text + remove;
    largest = std::max<quint32>(largest, quint32(std::max(create.size(), text.size()) / 2));
  }
  records += record(0, {});
  QByteArray header(18, '\0');
  qToLittleEndian<quint16>(1, header.data());
  qToLittleEndian<quint16>(9, header.data() + 2);
  qToLittleEndian<quint16>(0x0300, header.data() + 4);
  qToLittleEndian<quint32>(quint32((header.size() + records.size()) / 2), header.data() + 6);
  qToLittleEndian<quint16>(1, header.data() + 10);
  qToLittleEndian<quint32>(largest, header.data() + 12);
  QByteArray placeable(22, '\0');
  qToLittleEndian<quint32>(0x9AC6CDD7, placeable.data());
  qToLittleEndian<qint16>(240, placeable.data() + 10);
  qToLittleEndian<qint16>(qint16(height), placeable.data() + 12);
  qToLittleEndian<quint16>(96, placeable.data() + 14);
  quint16 checksum = 0;
  for (int i = 0; i < 20; i += 2) checksum ^= qFromLittleEndian<quint16>(placeable.constData() + i);
  qToLittleEndian<quint16>(checksum, placeable.data() + 20);
  return placeable + header + records;
}

QImage render(const QByteArray& wmf) {
  QString why;
  const QImage image = Metafile::render(Metafile::Kind::Wmf, wmf, QSize(), &why);
  EXPECT_FALSE(image.isNull()) << why.toStdString();
  return image;
}

bool drawsSomething(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) != 0) return true;
  return false;
}

// Pictures in fonts libwmf maps to different files, one naming a font no
// file has (libwmf's fallback face), one with two fonts.
const QList<QByteArray>& pictures() {
  static const QList<QByteArray> list = {
      wmfWithTexts({{"Arial", 400, false, "Quill Arial"}}),
      wmfWithTexts({{"Times New Roman", 700, false, "Bold Times"}}),
      wmfWithTexts({{"Courier New", 400, true, "Italic Courier"}}),
      wmfWithTexts({{"No Such Font Anywhere", 400, false, "Fallback"}}),
      wmfWithTexts({{"Arial", 700, true, "Arial bold italic"}, {"Times New Roman", 400, false, "and Times"}}),
  };
  return list;
}

// Each picture drawn by a thread with no faces kept.
std::vector<QImage> freshPictures() {
  std::vector<QImage> images;
  for (const QByteArray& wmf : pictures()) {
    wren::forgetWmfFonts();
    images.push_back(render(wmf));
  }
  return images;
}

TEST(WrenWmfFonts, FontFilesOpenOnceAThreadAndPicturesStayTheSame) {
  const std::vector<QImage> fresh = freshPictures();
  for (const QImage& image : fresh) EXPECT_TRUE(drawsSomething(image));
  EXPECT_NE(fresh[0], fresh[1]);  // the fonts differ, and so do the pictures

  wren::forgetWmfFonts();
  const int before = wren::wmfFontFilesOpened();
  for (qsizetype i = 0; i < pictures().size(); ++i)
    EXPECT_EQ(render(pictures()[i]), fresh[std::size_t(i)]) << "picture " << i << " drawn first";
  const int opened = wren::wmfFontFilesOpened() - before;
  // At least Arial, bold Times, italic Courier, the fallback and bold italic Arial.
  EXPECT_GE(opened, 4);
  for (int round = 0; round < 3; ++round)
    for (qsizetype i = 0; i < pictures().size(); ++i)
      EXPECT_EQ(render(pictures()[i]), fresh[std::size_t(i)]) << "picture " << i << " round " << round;
  EXPECT_EQ(wren::wmfFontFilesOpened() - before, opened);  // no file opened again

  // Measuring a WMF without a frame scans it, with the kept faces too.
  const QSize size = Metafile::size(Metafile::Kind::Wmf, pictures()[0]);
  EXPECT_EQ(size, fresh[0].size());
  EXPECT_EQ(wren::wmfFontFilesOpened() - before, opened);
}

TEST(WrenWmfFonts, EachThreadKeepsItsOwnFaces) {
  const std::vector<QImage> fresh = freshPictures();
  constexpr int kThreads = 2, kRounds = 4;
  std::vector<int> opened(kThreads, -1), openedAfterFirstRound(kThreads, -1);
  std::vector<int> mismatches(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      const int before = wren::wmfFontFilesOpened();
      for (int round = 0; round < kRounds; ++round) {
        for (qsizetype i = 0; i < pictures().size(); ++i) {
          const QImage image = Metafile::render(Metafile::Kind::Wmf, pictures()[i]);
          if (image != fresh[std::size_t(i)]) ++mismatches[std::size_t(t)];
        }
        if (round == 0) openedAfterFirstRound[std::size_t(t)] = wren::wmfFontFilesOpened() - before;
      }
      opened[std::size_t(t)] = wren::wmfFontFilesOpened() - before;
    });
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(mismatches[std::size_t(t)], 0) << "thread " << t;
    EXPECT_GE(openedAfterFirstRound[std::size_t(t)], 4) << "thread " << t;  // a new thread opens its own
    EXPECT_EQ(opened[std::size_t(t)], openedAfterFirstRound[std::size_t(t)]) << "thread " << t;
  }
}

}  // namespace
