// The conversion's child processes: serving children kept in a pool, the
// event sequence around them, and what happens when one crashes, hangs or
// garbles its answer. Stand-ins written as shell scripts play the child;
// the real kestrel-convert serves corpus documents.
#include "ChildConversion.h"
#include "ChildProcess.h"
#include "ConverterPool.h"
#include "PageFiles.h"
#include "ServeProtocol.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace kestrel;
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Events = std::vector<std::vector<int>>;

const fs::path kCorpus = QUILLMARK_CORPUS;
const std::string kConverter = QUILLMARK_BIN_DIR "/kestrel-convert";

// Whether `pid` is gone and reaped (a zombie still answers kill 0).
bool reaped(int pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

class KestrelChild : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("kestrel-pool-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // A stand-in for a serving kestrel-convert: reads request after request
  // and runs `body` for each, with the request's paths in $src and $out and
  // the documents this process has been asked for, this one included, in
  // $served. When its input ends it leaves the file ended.PID.
  std::string script(const std::string& name, const std::string& body) {
    const fs::path path = dir / name;
    std::ofstream(path) << "#!/bin/sh\n"
                        << "served=0\n"
                        << "while read -r tag version dpix dpiy ns no; do\n"
                        // The dot keeps trailing newlines from being dropped.
                        << "  src=$(head -c \"$ns\"; echo .); src=${src%.}\n"
                        << "  out=$(head -c \"$no\"; echo .); out=${out%.}\n"
                        << "  served=$((served + 1))\n"
                        << body << "\n"
                        << "done\n"
                        << "touch '" << (dir / "ended.").string() << "'$$\n";
    ::chmod(path.c_str(), 0755);
    return path.string();
  }

  Events run(ConverterPool& pool, const std::string& name, std::chrono::milliseconds limit = 10s) {
    std::vector<std::vector<int>> events;
    ConvertSettings settings;
    settings.source = (dir / (name + ".pub")).string();
    settings.outputBase = (dir / name).string();
    convertInChild(pool, settings, limit, [&](int code, int v1, int v2) { events.push_back({code, v1, v2}); });
    return events;
  }

  fs::path dir;
};

// The event a stand-in reports for a document it converted: which of its
// documents this was, and its process id.
const std::string kReportServed = "echo \"E 200 $served $$\"; echo OK";

Events served(int count, int pid) { return {{100, 0, 0}, {200, count, pid}, {101, 0, 0}, {102, 0, 0}}; }

TEST_F(KestrelChild, RelaysTheChildsEventsOnlyAfterItsVerdict) {
  ConverterPool pool(script("ok", "echo 'E 200 65537 0'; echo 'E 201 3 0'; echo 'E 202 0 0'; echo OK"));
  EXPECT_EQ(run(pool, "doc"),
            (Events{{100, 0, 0}, {200, 65537, 0}, {201, 3, 0}, {202, 0, 0}, {101, 0, 0}, {102, 0, 0}}));
}

TEST_F(KestrelChild, EveryFailureEndsCleanlyWithItsReasonAndNoPage) {
  struct Case {
    const char* name;
    const char* body;
    int reason;
  };
  const Case cases[] = {
      {"reports", "touch \"${out}_1.svg\"; echo 'F 2'", QM_FAIL_NOT_PUBLISHER},
      {"crashes", "touch \"${out}_1.svg\" \"${out}_1_4pdf.svg\"; echo 'E 200 65537 0'; kill -SEGV $$",
       QM_FAIL_DAMAGED},
      {"hangs", "touch \"${out}_1.svg\"; echo 'E 200 65537 0'; exec sleep 30", QM_FAIL_TIME_LIMIT},
      {"hangs-silently", "exec sleep 30", QM_FAIL_TIME_LIMIT},
      {"silent", "exit 0", QM_FAIL_DAMAGED},
      {"unfinished", "touch \"${out}_1.svg\"; printf 'E 200 65537 0\\nOK'; exit 0", QM_FAIL_DAMAGED},
      {"garbles", "head -c 10000 /dev/zero | tr '\\0' x; echo; echo OK", QM_FAIL_DAMAGED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConverterPool pool(script(c.name, c.body));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(run(pool, "doc", 1500ms), (Events{{100, 0, 0}, {300, c.reason, 0}, {101, 0, 0}, {102, 0, 0}}));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_FALSE(fs::exists(dir / "doc_1.svg"));
    EXPECT_FALSE(fs::exists(dir / "doc_1_4pdf.svg"));
  }
}

TEST_F(KestrelChild, AMissingConverterStillEndsTheOpen) {
  ConverterPool pool((dir / "absent").string());
  EXPECT_EQ(run(pool, "doc"), (Events{{100, 0, 0}, {300, QM_FAIL_UNKNOWN, 0}, {101, 0, 0}, {102, 0, 0}}));
  EXPECT_EQ(pool.started(), 0);
}

TEST_F(KestrelChild, OneChildServesDocumentAfterDocument) {
  ConverterPool pool(script("serves", kReportServed));
  const Events first = run(pool, "a");
  ASSERT_EQ(first.size(), 4u);
  const int pid = first[1][2];
  EXPECT_EQ(run(pool, "b"), served(2, pid));
  EXPECT_EQ(run(pool, "c"), served(3, pid));
  EXPECT_EQ(pool.started(), 1);
  EXPECT_EQ(pool.idleChildren(), std::vector<pid_t>{pid});
}

TEST_F(KestrelChild, AChildThatFailsMidDocumentIsReplacedAndTheNextDocumentConverts) {
  struct Case {
    const char* name;
    const char* behaviour;
    int reason;
    int started;  // a crash in a child that had served before is tried again in a fresh one
  };
  const Case cases[] = {
      {"crash", "kill -SEGV $$", QM_FAIL_DAMAGED, 3},
      {"exit", "exit 0", QM_FAIL_DAMAGED, 3},
      {"garble", "head -c 10000 /dev/zero | tr '\\0' x; echo OK", QM_FAIL_DAMAGED, 3},
      {"hang", "exec sleep 30", QM_FAIL_TIME_LIMIT, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConverterPool pool(script(c.name, std::string("case \"$src\" in *bad*) touch \"${out}_1.svg\"; ") +
                                          c.behaviour + ";; esac\n" + kReportServed));
    const Events good = run(pool, "good");
    ASSERT_EQ(good.size(), 4u);
    const int first = good[1][2];
    EXPECT_EQ(good, served(1, first));

    EXPECT_EQ(run(pool, "bad", 1500ms), (Events{{100, 0, 0}, {300, c.reason, 0}, {101, 0, 0}, {102, 0, 0}}));
    EXPECT_FALSE(fs::exists(dir / "bad_1.svg"));
    EXPECT_TRUE(reaped(first));

    const Events next = run(pool, "next");
    ASSERT_EQ(next.size(), 4u);
    EXPECT_NE(next[1][2], first);
    EXPECT_EQ(next, served(1, next[1][2]));
    EXPECT_EQ(pool.started(), c.started);
  }
}

TEST_F(KestrelChild, AChildIsRetiredAfterItsShareOfDocuments) {
  ConverterPool pool(script("retires", kReportServed), 2);
  std::vector<int> counts, pids;
  for (const char* name : {"a", "b", "c", "d", "e"}) {
    const Events e = run(pool, name);
    ASSERT_EQ(e.size(), 4u);
    counts.push_back(e[1][1]);
    pids.push_back(e[1][2]);
  }
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 1, 2, 1}));
  EXPECT_EQ(pids[0], pids[1]);
  EXPECT_NE(pids[1], pids[2]);
  EXPECT_EQ(pool.started(), 3);
  // The retired child was told its input had ended, exited and was reaped.
  EXPECT_TRUE(reaped(pids[0]));
  EXPECT_TRUE(fs::exists(dir / ("ended." + std::to_string(pids[0]))));
}

TEST_F(KestrelChild, ConcurrentConversionsEachHaveTheirOwnChild) {
  // Each document waits until both have started: one child serving both in
  // turn would never see the second before its time limit.
  const std::string go = (dir / "go").string();
  ConverterPool pool(script("parallel", "touch \"$out.started\"; while [ ! -e '" + go +
                                            "' ]; do sleep 0.02; done; " + kReportServed));
  Events a, b;
  std::thread ta([&] { a = run(pool, "a", 20s); });
  std::thread tb([&] { b = run(pool, "b", 20s); });
  const auto until = std::chrono::steady_clock::now() + 10s;
  while (!(fs::exists(dir / "a.started") && fs::exists(dir / "b.started")) &&
         std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(10ms);
  const bool bothStarted = fs::exists(dir / "a.started") && fs::exists(dir / "b.started");
  std::ofstream(dir / "go") << "";
  ta.join();
  tb.join();
  EXPECT_TRUE(bothStarted);
  ASSERT_EQ(a.size(), 4u);
  ASSERT_EQ(b.size(), 4u);
  EXPECT_NE(a[1][2], b[1][2]);
  EXPECT_EQ(pool.started(), 2);
  EXPECT_EQ(pool.idleChildren().size(), 2u);
  // A document after them takes one of the two.
  const Events c = run(pool, "c");
  ASSERT_EQ(c.size(), 4u);
  EXPECT_EQ(c[1][1], 2);
  EXPECT_EQ(pool.started(), 2);
}

TEST_F(KestrelChild, ThePoolEndsItsChildrenThroughTheirInput) {
  // A program the process starts later does not inherit the child's input,
  // so closing the pool's end is the end of that input.
  const auto sockets = [] {
    std::string listing;
    if (FILE* ls = ::popen("ls -l /proc/self/fd", "r")) {
      char buffer[4096];
      size_t n;
      while ((n = std::fread(buffer, 1, sizeof buffer, ls)) > 0) listing.append(buffer, n);
      ::pclose(ls);
    }
    size_t count = 0;
    for (size_t at = 0; (at = listing.find("socket:", at)) != std::string::npos; ++at) ++count;
    return count;
  };
  const size_t before = sockets();
  int pid = 0;
  {
    ConverterPool pool(script("ends", kReportServed));
    const Events e = run(pool, "a");
    ASSERT_EQ(e.size(), 4u);
    pid = e[1][2];
    EXPECT_EQ(sockets(), before);
  }
  EXPECT_TRUE(reaped(pid));
  EXPECT_TRUE(fs::exists(dir / ("ended." + std::to_string(pid))));
}

TEST(KestrelChildProcess, PassesArgumentsVerbatimWithoutAShell) {
  auto child = ChildProcess::start({"/bin/echo", "a b", "$(id)", ";", "'q'"});
  ASSERT_TRUE(child);
  std::string line;
  const auto deadline = ChildProcess::Clock::now() + 5s;
  ASSERT_EQ(child->readLine(line, deadline), ChildProcess::Io::Done);
  EXPECT_EQ(line, "a b $(id) ; 'q'");
  EXPECT_EQ(child->readLine(line, deadline), ChildProcess::Io::Ended);
  EXPECT_FALSE(child->hasUnreadOutput());
}

TEST(KestrelServeProtocol, RequestsCarryTheirPathsAsRawBytes) {
  const char source[] = "/a b/\n\"x\";$(id)\0.pub";  // 20 bytes, a NUL among them
  ConvertSettings settings;
  settings.source = std::string(source, sizeof source - 1);
  settings.outputBase = std::string(300, 'o') + "\n";
  settings.dpiX = 120;
  settings.dpiY = 144;
  const std::string request = protocol::encodeRequest(settings);
  const size_t newline = request.find('\n');
  ASSERT_NE(newline, std::string::npos);
  EXPECT_EQ(request.substr(0, newline), "C v2 120 144 20 301");
  EXPECT_EQ(request.substr(newline + 1), settings.source + settings.outputBase);

  ConvertSettings read;
  size_t sourceBytes = 0, outputBaseBytes = 0;
  ASSERT_TRUE(protocol::parseRequestHeader(request.substr(0, newline), read, sourceBytes, outputBaseBytes));
  EXPECT_EQ(read.dpiX, 120);
  EXPECT_EQ(read.dpiY, 144);
  EXPECT_EQ(sourceBytes, 20u);
  EXPECT_EQ(outputBaseBytes, 301u);

  for (const char* bad : {"", "C", "C v2 96 96 1", "C v2 96 96 1 2 3", "X v2 96 96 1 2", "C v2 96 96 -1 2",
                          "C v2 96 96 1 2 ", "C v2 a 96 1 2", "C v2 96 96 99999999999999999999999 1",
                          "C 96 96 1 2", "C v 96 96 1 2"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(protocol::parseRequestHeader(bad, read, sourceBytes, outputBaseBytes));
  }
  // Another version is named, so that the child can say why it refuses.
  long long version = 0;
  EXPECT_FALSE(protocol::parseRequestHeader("C v3 96 96 1 2", read, sourceBytes, outputBaseBytes, &version));
  EXPECT_EQ(version, 3);
  ASSERT_TRUE(protocol::parseRequestHeader("C v2 0 -5 1 2", read, sourceBytes, outputBaseBytes));
  EXPECT_EQ(read.dpiX, 96);
  EXPECT_EQ(read.dpiY, 96);
}

// ---- The real converter ------------------------------------------------------

class KestrelServingConverter : public KestrelChild {
 protected:
  void SetUp() override {
    KestrelChild::SetUp();
    if (!fs::is_directory(kCorpus)) GTEST_SKIP() << "corpus not found at " << kCorpus;
    ASSERT_EQ(::access(kConverter.c_str(), X_OK), 0) << kConverter;
  }

  Events convert(ConverterPool& pool, const fs::path& source, const std::string& outputBase) {
    Events events;
    ConvertSettings settings;
    settings.source = source.string();
    settings.outputBase = outputBase;
    convertInChild(pool, settings, 60s, [&](int code, int v1, int v2) { events.push_back({code, v1, v2}); });
    return events;
  }

  // The pages a successful run announced; each must have both its files.
  static int pages(const Events& events, const std::string& outputBase) {
    int count = 0;
    for (const auto& e : events) {
      if (e[0] == OS_FAILED) return -1;
      if (e[0] != OS_PAGE) continue;
      count = e[1] & 0xFFFF;
      const int n = e[1] >> 16;
      EXPECT_TRUE(fs::exists(pagePath(outputBase, n, false))) << n;
      EXPECT_TRUE(fs::exists(pagePath(outputBase, n, true))) << n;
    }
    return count;
  }
};

TEST_F(KestrelServingConverter, OneChildConvertsCorpusDocumentsOneAfterAnother) {
  ConverterPool pool(kConverter);
  const fs::path reg = kCorpus / "14.0/REG-TST2-pub2010.pub";
  const Events first = convert(pool, reg, (dir / "a").string());
  const Events style = convert(pool, kCorpus / "9.0/text-style.pub", (dir / "b").string());
  const Events again = convert(pool, reg, (dir / "c").string());
  EXPECT_GT(pages(first, (dir / "a").string()), 0);
  EXPECT_GT(pages(style, (dir / "b").string()), 0);
  EXPECT_EQ(again, first);  // nothing of the documents before changes a document's pages
  EXPECT_EQ(pool.started(), 1);
  // A file that is no Publisher document is that document's failure only.
  std::ofstream(dir / "not.pub") << "plain text, no Publisher file";
  const Events refused = convert(pool, dir / "not.pub", (dir / "d").string());
  ASSERT_EQ(refused.size(), 4u);
  EXPECT_EQ(refused[1][0], OS_FAILED);
  EXPECT_EQ(convert(pool, reg, (dir / "e").string()), first);
  EXPECT_EQ(pool.started(), 1);
}

TEST_F(KestrelServingConverter, PathsOfAnyLengthAndWithNewlinesAreConverted) {
  // Folders whose names hold a newline, deep enough that the paths are
  // longer than the 259 characters of an old path buffer; the source is a
  // link to a corpus file.
  const fs::path folder = dir / ("line\nbreak " + std::string(120, 'd')) / (std::string(140, 'e') + "\n");
  fs::create_directories(folder);
  const fs::path source = folder / "text\nstyle.pub";
  fs::create_symlink(kCorpus / "9.0/text-style.pub", source);
  const std::string outputBase = (folder / "page\nbase\n").string();
  ASSERT_GT(source.string().size(), 259u);
  ASSERT_GT(outputBase.size(), 259u);

  ConverterPool pool(kConverter);
  const Events events = convert(pool, source, outputBase);
  EXPECT_GT(pages(events, outputBase), 0);
  EXPECT_TRUE(fs::exists(pagePath(outputBase, 1, false)));
  // The same child goes on with an ordinary path.
  EXPECT_GT(pages(convert(pool, kCorpus / "9.0/text-style.pub", (dir / "plain").string()), (dir / "plain").string()),
            0);
  EXPECT_EQ(pool.started(), 1);
}

}  // namespace
