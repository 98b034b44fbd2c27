// The RTF writer and reader: round trips of every format the writer knows,
// files written by other programs, code pages, and broken streams.
#include "RichTextInspect.h"

#include "platform/richtext/CodePages.h"
#include "platform/richtext/RichEditItem.h"
#include "platform/richtext/RtfReader.h"

#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>

using richtext::RichEditItem;
using richtext::RtfStatus;
using namespace richtext_test;

namespace {

// Builds formats with the same call that fontOf uses. The flags go in the order bold, italic,
// underline, strike out, and the charset defaults to 0 here, while a FontInfo starts at 1.
QTextCharFormat font(const char* face, int points, bool b = false, bool i = false, bool u = false,
                     bool s = false, int charset = 0) {
  return richtext::fontFormat(QString::fromUtf8(face), points, {b, i, u, s}, charset);
}

// Applies `f` to [start, start + length).
void format(RichEditItem& item, int start, int length, const QTextCharFormat& f) {
  // The selection stays on this range afterwards, so a case built with this helper ends with its
  // last run selected. The round trip therefore also relies on saveRtf writing the whole text and
  // not just the selection.
  item.selectRange(start, length);
  item.setCharFormat(f, true);
}

// One content to send through the writer and the reader. `build` receives a fresh, empty item and
// may leave any selection behind, because describe selects each character itself.
struct RoundTripCase {
  const char* name;
  std::function<void(RichEditItem&)> build;
};

class RtfRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// Saves the built item, loads the stream into a second item of the same size and compares the two
// through describe, so neither the stream's exact wording nor the document's inner structure
// matters. The stream is printed with a failure.
TEST_P(RtfRoundTrip, KeepsTextAndEveryFormat) {
  RichEditItem source(QRect(0, 0, 300, 200));
  GetParam().build(source);
  const QByteArray rtf = source.saveRtf();

  RichEditItem copy(QRect(0, 0, 300, 200));
  // Loading has to replace what is there. Without this text an appending reader would pass, and
  // the Empty case would prove nothing.
  copy.setText(QStringLiteral("old content"));
  ASSERT_EQ(copy.loadRtf(rtf), RtfStatus::Ok) << rtf.constData();
  EXPECT_EQ(copy.text(), source.text()) << rtf.constData();
  // Covers face, size, charset, effects, colour and alignment per character. An empty text gives
  // an empty description, so the Empty case compares no formats.
  EXPECT_EQ(describe(copy), describe(source)) << rtf.constData();
}

// The names become part of the test names, so they must be unique and made of letters and digits.
// Offsets in the lambdas count UTF-16 units, as the item does.
INSTANTIATE_TEST_SUITE_P(
    Formats, RtfRoundTrip,
    ::testing::Values(
        RoundTripCase{"Empty", [](RichEditItem&) {}},
        RoundTripCase{"Plain", [](RichEditItem& e) { e.setText("Hello world"); }},
        RoundTripCase{"Effects",
                      [](RichEditItem& e) {
                        // The words start at 0, 5, 12, 18 and 25. The spaces between them keep the
                        // default font, so each effect has to be switched off again as well as on.
                        e.setText("bold italic under strike all");
                        format(e, 0, 4, font("Liberation Sans", 12, true));
                        format(e, 5, 6, font("Liberation Sans", 12, false, true));
                        format(e, 12, 5, font("Liberation Sans", 12, false, false, true));
                        format(e, 18, 6, font("Liberation Sans", 12, false, false, false, true));
                        // Sets the four effects together, which a writer that handles only one
                        // change at a time would lose.
                        format(e, 25, 3, font("Liberation Sans", 12, true, true, true, true));
                      }},
        RoundTripCase{"FacesAndSizes",
                      [](RichEditItem& e) {
                        // The words start at 0, 6 and 11. Three faces need three font table
                        // entries besides the default font of the spaces.
                        e.setText("serif sans mono");
                        format(e, 0, 5, font("Liberation Serif", 9));
                        format(e, 6, 4, font("Liberation Sans", 36));
                        format(e, 11, 4, font("DejaVu Sans Mono", 72));
                      }},
        RoundTripCase{"Colours",
                      [](RichEditItem& e) {
                        e.setText("red green blue black");
                        e.selectRange(0, 3);
                        e.setTextColor(QColor(255, 0, 0), true);
                        e.selectRange(4, 5);
                        e.setTextColor(QColor(0, 128, 0), true);
                        e.selectRange(10, 4);
                        e.setTextColor(QColor(0, 0, 255), true);
                        e.selectRange(15, 5);
                        // charAt gives 0 for explicit black and for no colour alike, so this run
                        // checks that the blue before it ends, not that black is stored as a
                        // colour of its own.
                        e.setTextColor(QColor(0, 0, 0), true);
                      }},
        RoundTripCase{"Alignments",
                      [](RichEditItem& e) {
                        // The paragraphs start at 0, 5, 11 and 18. An empty selection is enough
                        // below, since alignment belongs to the whole paragraph; the first one is
                        // left at the default, so the change at 5 is tested too.
                        e.setText("left\nright\ncentre\njustified");
                        e.selectRange(5, 0);
                        e.setAlignment(Qt::AlignRight);
                        e.selectRange(11, 0);
                        e.setAlignment(Qt::AlignHCenter);
                        e.selectRange(18, 0);
                        e.setAlignment(Qt::AlignJustify);
                      }},
        RoundTripCase{"BreaksAndTabs",
                      [](RichEditItem& e) { e.setText(QString::fromUtf16(u"a\tb\u2028c\nd\n\ne\n")); }},
        RoundTripCase{"RtfSpecialCharacters", [](RichEditItem& e) { e.setText("{braces} \\back\\ ;semi"); }},
        RoundTripCase{"CodePageAndUnicode",
                      [](RichEditItem& e) {
                        // é is in cp1252, Ω and the emoji (a surrogate pair) are not.
                        e.setText(QString::fromUtf16(u"Café Ω \U0001F600 €"));
                      }},
        RoundTripCase{"JapaneseFont",
                      [](RichEditItem& e) {
                        // The three Japanese characters are units 3 to 5. The é after them keeps
                        // the item's default font, so the charset 128 run must end before it.
                        e.setText(QString::fromUtf16(u"ab 日本語 é"));
                        format(e, 3, 3, font("IPAGothic", 14, false, false, false, false, 128));
                      }},
        RoundTripCase{"BestFitMappingsAreNotUsed",
                      [](RichEditItem& e) {
                        // iconv's cp932 turns U+00AC into bytes that read back as U+FFE2.
                        e.setText(QString::fromUtf16(u"¬ ¦ 本"));
                        // Covers the whole text, 5 units, so the two signs are written in the
                        // Japanese font's charset too.
                        format(e, 0, 5, font("IPAGothic", 12, false, false, false, false, 128));
                      }},
        RoundTripCase{"DefaultFontAndColour",
                      [](RichEditItem& e) {
                        e.setText("all text");
                        // With false the call addresses the default format and not the selection,
                        // so no range is chosen first.
                        e.setCharFormat(font("Liberation Serif", 20, true), false);
                        // Three unequal components make swapped colour channels show.
                        e.setTextColor(QColor(0x99, 0x66, 0x33), false);
                      }}),
    [](const ::testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

// Pins the spelling of the stream where the round trips check only its meaning. Other programs
// read this form, so the header, the escapes and the ending are compared as bytes.
TEST(RtfWriter, WritesTheRichEditForm) {
  RichEditItem item(QRect(0, 0, 200, 100));
  item.setText(QString::fromUtf16(u"Café Ω"));
  const QByteArray rtf = item.saveRtf();
  EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0")) << rtf.constData();
  EXPECT_TRUE(rtf.contains("{\\fonttbl{\\f0")) << rtf.constData();
  EXPECT_TRUE(rtf.contains("\\viewkind4\\uc1")) << rtf.constData();
  EXPECT_TRUE(rtf.contains("Caf\\'e9")) << rtf.constData();  // in the code page
  EXPECT_TRUE(rtf.contains("\\u937?")) << rtf.constData();   // outside it
  // The last paragraph is closed with \par as well. The reader must not turn that one into a
  // break: the Plain case above comes back as "Hello world" with nothing after it. Trimming allows
  // white space after the brace.
  EXPECT_TRUE(rtf.trimmed().endsWith("\\par\r\n}")) << rtf.constData();
}

TEST(RtfReader, ReadsLibreOfficeWriter) {
  const QByteArray rtf = readData("libreoffice-writer.rtf");
  // readData gives an empty array when the file can't be opened, so a missing data file fails here
  // and not as a reader error.
  ASSERT_FALSE(rtf.isEmpty());
  RichEditItem item(QRect(0, 0, 400, 300));
  ASSERT_EQ(item.loadRtf(rtf), RtfStatus::Ok);
  const QString text = item.text();
  EXPECT_EQ(text, QString::fromUtf16(u"Plain bold italic under strike red\nCentred café\n"
                                     u"Right\u2028second line\n日本語テキスト"));

  // Finds the first occurrence of a word, or -1 if there is none. The checks below look at that
  // one character, which stands for its word, so a new word must not occur earlier inside another.
  auto at = [&](const char16_t* word) { return int(text.indexOf(QString::fromUtf16(word))); };
  EXPECT_FALSE(charAt(item, at(u"Plain")).font.bold);
  EXPECT_TRUE(charAt(item, at(u"bold")).font.bold);
  EXPECT_TRUE(charAt(item, at(u"italic")).font.italic);
  EXPECT_TRUE(charAt(item, at(u"under")).font.underline);
  EXPECT_TRUE(charAt(item, at(u"strike")).font.strikeOut);
  EXPECT_EQ(charAt(item, at(u"red")).color, 0xff0000u);
  EXPECT_EQ(charAt(item, at(u"Plain")).font.face, "Liberation Sans");
  EXPECT_EQ(charAt(item, at(u"Plain")).font.sizePoints, 12);
  EXPECT_EQ(charAt(item, at(u"Centred")).font.face, "Liberation Serif");
  EXPECT_EQ(charAt(item, at(u"Centred")).font.sizePoints, 18);
  EXPECT_EQ(charAt(item, at(u"Right")).font.sizePoints, 10);
  EXPECT_EQ(alignmentAt(item, at(u"Plain")), Qt::AlignLeft);
  EXPECT_EQ(alignmentAt(item, at(u"Centred")), Qt::AlignHCenter);
  // "second" follows a line separator, not a paragraph break, so it must share the alignment of
  // "Right".
  EXPECT_EQ(alignmentAt(item, at(u"second")), Qt::AlignRight);
}

TEST(RtfReader, ReadsTheRichEditControlForm) {
  const QByteArray rtf = readData("richedit-style.rtf");
  ASSERT_FALSE(rtf.isEmpty());
  RichEditItem item(QRect(0, 0, 400, 300));
  ASSERT_EQ(item.loadRtf(rtf), RtfStatus::Ok);
  const QString text = item.text();
  EXPECT_EQ(text, QString::fromUtf16(u"Café bold italic under gone blue\tend\nCentre\u2028next\n日本語 €"));

  auto at = [&](const char16_t* word) { return int(text.indexOf(QString::fromUtf16(word))); };
  EXPECT_EQ(charAt(item, 0).font.face, "Calibri");
  EXPECT_EQ(charAt(item, 0).font.sizePoints, 11);
  EXPECT_TRUE(charAt(item, at(u"bold")).font.bold);
  // The space before "italic", position 9 in the text, shows that bold ends with its word and
  // doesn't run on to the next format.
  EXPECT_FALSE(charAt(item, at(u"italic") - 1).font.bold);
  EXPECT_TRUE(charAt(item, at(u"italic")).font.italic);
  EXPECT_TRUE(charAt(item, at(u"under")).font.underline);
  EXPECT_TRUE(charAt(item, at(u"gone")).font.strikeOut);
  EXPECT_EQ(charAt(item, at(u"blue")).color, 0x0000ffu);
  // After the tab the colour must be back to black or none; charAt reports both as 0.
  EXPECT_EQ(charAt(item, at(u"end")).color, 0u);
  EXPECT_EQ(charAt(item, at(u"Centre")).font.face, "Arial");
  EXPECT_EQ(charAt(item, at(u"Centre")).font.sizePoints, 16);
  EXPECT_EQ(alignmentAt(item, at(u"Centre")), Qt::AlignHCenter);
  // The charset number has to survive reading, not just the decoded characters, because the writer
  // needs it when the text is saved again.
  EXPECT_EQ(charAt(item, at(u"日")).font.charset, 128);
  EXPECT_EQ(alignmentAt(item, at(u"日")), Qt::AlignRight);
}

struct CodePageCase {
  const char* name;
  const char* rtf;
  const char16_t* text;
};

class RtfCodePages : public ::testing::TestWithParam<CodePageCase> {};

// Reads straight into a document, without an item, so only the decoding is tested. toRawText is
// used because toPlainText would replace some characters, such as the no-break space, with plain
// ones.
TEST_P(RtfCodePages, DecodesBytesInTheRightCodePage) {
  QTextDocument doc;
  ASSERT_EQ(richtext::readRtf(GetParam().rtf, &doc), RtfStatus::Ok);
  EXPECT_EQ(doc.toRawText(), QString::fromUtf16(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RtfCodePages,
    ::testing::Values(
        CodePageCase{"Cp1252", R"({\rtf1\ansi\ansicpg1252 caf\'e9 \'80})", u"café €"},
        CodePageCase{"DocumentCp1251", R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8})", u"При"},
        CodePageCase{"ShiftJisFont",
                     R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fnil\fcharset128 MS Mincho;}}\f0 \'93\'fa\'96\'7b\'8c\'ea})",
                     u"日本語"},
        CodePageCase{"ShiftJisDocument", R"({\rtf1\ansi\ansicpg932 \'82\'a0X})", u"あX"},
        CodePageCase{"FontCpgOverridesCharset",
                     R"({\rtf1{\fonttbl{\f1\fcharset0\cpg1253 Greek;}}\f1 \'e1})", u"α"},
        CodePageCase{"UnknownFontUsesTheDefaultFontsCodePage",
                     R"({\rtf1\ansi\deff0{\fonttbl{\f0\fcharset128 A;}}\f5 \'82\'a0})", u"あ"},
        CodePageCase{"GreekCharset", R"({\rtf1{\fonttbl{\f0\fcharset161 Arial;}}\f0\'e1\'e2})", u"αβ"},
        CodePageCase{"UnicodeWithFallbacks", R"({\rtf1\uc2\u26085\'93\'fa!\uc0\u8364 x})", u"日!€x"},
        CodePageCase{"NegativeUnicode", R"({\rtf1\u-10179?\u-8704?})", u"\U0001F600"},
        CodePageCase{"FallbackDoesNotCrossGroups", R"({\rtf1\uc3{\u233}abc})", u"éabc"},
        CodePageCase{"InvalidBytes", R"({\rtf1\ansicpg932 \'82})", u"\uFFFD"},
        // Code page 1258 holds a letter back until it sees whether an accent follows.
        CodePageCase{"VietnameseLettersHeldBack",
                     R"({\rtf1{\fonttbl{\f0\fcharset163 Times;}}\f0 Vi\'d2t \'e2\'81x})",
                     u"Vỉt â\uFFFDx"}),
    [](const ::testing::TestParamInfo<CodePageCase>& info) { return std::string(info.param.name); });

// RTF from elsewhere, read, written and read again: the second reading
// equals the first, character by character with every format.
struct RereadCase {
  const char* name;
  // Holds bytes of its own, since a case can come from a data file as well as from a literal.
  QByteArray rtf;
};

class RtfReread : public ::testing::TestWithParam<RereadCase> {};

TEST_P(RtfReread, WhatTheReaderReadsIsWrittenSoThatItReadsBackTheSame) {
  const QByteArray rtf = GetParam().rtf;
  ASSERT_FALSE(rtf.isEmpty());
  RichEditItem first(QRect(0, 0, 400, 300));
  // An unterminated stream is accepted here, as its content can still be written and read back.
  // Only a refused one would leave nothing to compare.
  ASSERT_NE(first.loadRtf(rtf), RtfStatus::NotRtf);
  const QByteArray written = first.saveRtf();
  RichEditItem again(QRect(0, 0, 400, 300));
  // The second stream is the writer's own, so nothing short of Ok will do, however damaged the
  // first one was.
  ASSERT_EQ(again.loadRtf(written), RtfStatus::Ok) << written.constData();
  EXPECT_EQ(again.text(), first.text()) << written.constData();
  EXPECT_EQ(describe(again), describe(first)) << written.constData();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RtfReread,
    ::testing::Values(
        RereadCase{"FoundByTheFuzzer", readData("rtf-round-trip-loss.rtf")},
        // A letter, then its accent on its own: in code page 1258 their bytes
        // would read back as one precomposed letter.
        RereadCase{"LetterAndSeparateAccentVietnamese",
                   R"({\rtf1{\fonttbl{\f0\fcharset163 Times;}}\f0 a\u769?e\u770?\u769? Vi\'d2t})"},
        RereadCase{"LetterAndSeparatePointHebrew",
                   R"({\rtf1{\fonttbl{\f0\fcharset177 David;}}\f0\'e1\u1468?\'f9})"},
        RereadCase{"FontNamesWithSeparatorsAndBreaks",
                   R"({\rtf1{\fonttbl{\f0 A\'3bB;}{\f1 C\'09D\u8232?E\u8233?F\{G\};}}\f0 x\f1 y})"},
        // Johab reads the backslash's byte as the won sign.
        RereadCase{"WonSignAndBackslashJohab",
                   R"({\rtf1{\fonttbl{\f0\fcharset130 Batang;}}\f0\'5c\\\'b0\'a1})"}),
    [](const ::testing::TestParamInfo<RereadCase>& info) { return std::string(info.param.name); });

struct BrokenCase {
  const char* name;
  // Bytes of its own, because some streams are put together from repeated characters at run time.
  QByteArray rtf;
  RtfStatus status;
  const char16_t* text;  // null: any text
};

class RtfBroken : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(RtfBroken, NeverCrashesAndKeepsWhatItCan) {
  RichEditItem item(QRect(0, 0, 200, 100));
  // Shows what a refused stream does: the NotRtf cases expect this text to be still there, while
  // the others expect it to be replaced.
  item.setText(QStringLiteral("before"));
  EXPECT_EQ(item.loadRtf(GetParam().rtf), GetParam().status);
  if (GetParam().text) {
    EXPECT_EQ(item.text(), QString::fromUtf16(GetParam().text));
  }
}

// The brace that closes the outermost group ends the reading, so "def" after it is dropped and the
// status is Ok. HugeUnicode reads as U+FFFD, and its "b" goes as the one fallback character that
// is skipped by default. The \bin length in HugeBin runs past the end, taking the closing brace
// with it, hence Unterminated. BadHex keeps "zz" as text. 200000 open groups must not exhaust the
// call stack. A field keeps its result, 7, but not its instruction.
INSTANTIATE_TEST_SUITE_P(
    Cases, RtfBroken,
    ::testing::Values(
        BrokenCase{"NotRtf", "Hello", RtfStatus::NotRtf, u"before"},
        BrokenCase{"EmptyStream", "", RtfStatus::NotRtf, u"before"},
        BrokenCase{"Unterminated", "{\\rtf1 abc{\\b def", RtfStatus::Unterminated, u"abcdef"},
        BrokenCase{"ExtraClosingBraces", "{\\rtf1 abc}}}def", RtfStatus::Ok, u"abc"},
        BrokenCase{"TruncatedUnicode", "{\\rtf1 a\\u", RtfStatus::Unterminated, u"a"},
        BrokenCase{"UnicodeWithoutDigits", "{\\rtf1 a\\u-}", RtfStatus::Ok, u"a"},
        BrokenCase{"HugeUnicode", "{\\rtf1 a\\u99999999999999999999 b}", RtfStatus::Ok, u"a\uFFFD"},
        BrokenCase{"HugeSizeAndIndexes",
                   "{\\rtf1\\fs99999999999999999\\f88888888888\\cf77777777777\\uc999999999 abc}",
                   RtfStatus::Ok, u"abc"},
        BrokenCase{"TruncatedHex", "{\\rtf1 a\\'", RtfStatus::Unterminated, u"a"},
        BrokenCase{"BadHex", "{\\rtf1 a\\'zzb}", RtfStatus::Ok, u"azzb"},
        BrokenCase{"HugeBin", "{\\rtf1 a\\bin999999999999 bcd}", RtfStatus::Unterminated, u"a"},
        BrokenCase{"DeepNesting", QByteArray("{\\rtf1 ") + QByteArray(200000, '{') + "x",
                   RtfStatus::Unterminated, u"x"},
        BrokenCase{"SkippedDestinations",
                   "{\\rtf1{\\*\\unknown {nested} text}{\\info{\\title t}}{\\pict 0123}"
                   "{\\field{\\*\\fldinst PAGE}{\\fldrslt 7}} ok}",
                   RtfStatus::Ok, u"7 ok"},
        BrokenCase{"LongControlWord",
                   QByteArray("{\\rtf1 \\") + QByteArray(5000, 'a') + " b}", RtfStatus::Ok, u"b"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

}  // namespace
