/*
 * Runs the vessik-batch executable as a child process on synthetic ring pictures and a generated
 * coefficient file, then checks what it writes or reports. WriteRingImage and WriteCoef build
 * inputs in a temporary directory, Args assembles the fixed options with the output folder under
 * that same directory, and RunBatch starts the binary from the build directory and keeps its exit
 * status and standard error. The first test checks the layout of the four output files. The second
 * feeds bad inputs one at a time and expects failure, one error line and no pixel table.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <algorithm>
#include <cmath>
#include <regex>

#include "TestPaths.h"
#include "TextFile.h"

namespace {

using zv::test::TempDir;

// Eight bright rings and a central reflex on black, centred on the picture.
void WriteRingImage(const std::string& path, int width = 640, int height = 480) {
  QImage img(width, height, QImage::Format_RGB32);
  img.fill(Qt::black);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The centre is fixed at 320, 240, so only the default 640 x 480 picture is centred; the 320
      // x 240 picture used below holds just one quarter of the pattern.
      const double d = std::hypot(x - 320.0, y - 240.0);
      // The reflex is d < 3. Rings start at 20 with a 16 px period whose first 8 px are bright: d
      // 20–27 bright, 28–35 dark, and so on. The last ring spans 132–139, and the cut at 148 makes
      // (148 − 20) / 16 = 8 rings.
      const bool bright = d < 3 || (d >= 20 && d < 148 && static_cast<int>(d - 20) % 16 < 8);
      if (bright) img.setPixel(x, y, qRgb(255, 255, 255));
    }
  ASSERT_TRUE(img.save(QString::fromStdString(path), "BMP"));
}

void WriteCoef(const std::string& path, int pairs) {
  std::vector<std::string> lines;
  // Each pair adds two lines, "6" then "0.02", so 16 pairs give 32 lines; j only counts.
  for (int j = 1; j <= pairs; ++j) lines.insert(lines.end(), {"6", "0.02"});
  zv::WriteTextLines(path, lines);
}

struct BatchRun {
  int status;
  std::string err;
};

BatchRun RunBatch(const QStringList& args) {
  QProcess p;
  p.start(QString::fromStdString(zv::test::BinDir() + "/vessik-batch"), args);
  p.waitForFinished(60000);
  // A process that did not exit normally reports status −1, which the tests treat like any other
  // nonzero code.
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
          p.readAllStandardError().toStdString()};
}

QStringList Args(const TempDir& dir, const std::string& coef, QStringList images) {
  QStringList a = {"--rings",  "16",
                   "--factor", "0.024",
                   "--tvl",    "10",
                   "--tinc",   "10",
                   "--coef",   QString::fromStdString(coef),
                   "--out",    QString::fromStdString(dir / "out")};
  // Images follow the fixed options, so an extra flag placed among the images, such as "--fast",
  // arrives after them.
  return a + images;
}

TEST(VessikBatch, WritesTheFourFilesInTheExchangeFormats) {
  TempDir dir;
  WriteRingImage(dir / "a.bmp");
  WriteCoef(dir / "Coef.txt", 16);
  const BatchRun r = RunBatch(
      Args(dir, dir / "Coef.txt",
           {QString::fromStdString(dir / "a.bmp"), QString::fromStdString(dir / "a.bmp")}));
  ASSERT_EQ(r.status, 0) << r.err;
  // Each line has 17 fields, each with at least two integer digits, two decimals and a trailing
  // space.
  const std::regex value17("((\\d\\d+\\.\\d\\d) ){17}");
  std::string zeros;
  for (int c = 0; c < 17; ++c) zeros += "00.00 ";
  for (const char* name : {"TabelaPixels.txt", "TabelaDioptrias.txt"}) {
    const std::string bytes = zv::ReadFileBytes(dir / "out" + "/" + name);
    const auto lines = zv::DecodeLines(bytes);
    ASSERT_EQ(lines.size(), 1440u) << name;
    EXPECT_EQ(bytes.substr(bytes.size() - 3), " \r\n") << name;
    for (size_t i = 0; i < lines.size(); ++i) {
      ASSERT_TRUE(std::regex_match(lines[i], value17)) << name << " line " << i + 1;
      if (i >= 720) {
        ASSERT_EQ(lines[i], zeros) << name << " line " << i + 1;  // images not given
      }
    }
    EXPECT_EQ(lines[0], lines[360]) << name;  // the same picture twice
  }
  const auto pixels = zv::ReadTextLines(dir / "out" + "/TabelaPixels.txt");
  EXPECT_EQ(pixels[0].substr(0, 6), "00.00 ");
  const auto dioptres = zv::ReadTextLines(dir / "out" + "/TabelaDioptrias.txt");
  EXPECT_EQ(dioptres[0].substr(0, 6), dioptres[359].substr(0, 6));

  const auto orto = zv::ReadTextLines(dir / "out" + "/ValoresOrto.txt");
  ASSERT_EQ(orto.size(), 16u);
  EXPECT_NE(orto[0], "0");  // SAG
  EXPECT_EQ(orto[1], "0");  // DIV is the operator's measurement
  EXPECT_NE(orto[2], "0");  // R0
  EXPECT_EQ(orto[3], "0");
  for (int i = 8; i < 16; ++i) EXPECT_EQ(orto[i], "0") << i;
  const auto conf = zv::ReadTextLines(dir / "out" + "/IndicesConf.txt");
  ASSERT_EQ(conf.size(), 4u);
  EXPECT_EQ(conf[0], "100");
  EXPECT_EQ(conf[2], "0");
}

TEST(VessikBatch, BadInputGivesOneLineAndNoOutput) {
  TempDir dir;
  WriteRingImage(dir / "good.bmp");
  WriteRingImage(dir / "small.bmp", 320, 240);
  zv::WriteFileAtomic(dir / "text.bmp", "not a bitmap");
  QImage blank(640, 480, QImage::Format_RGB32);
  blank.fill(Qt::darkGray);
  ASSERT_TRUE(blank.save(QString::fromStdString(dir / "blank.bmp"), "BMP"));
  const std::string whole = zv::ReadFileBytes(dir / "good.bmp");
  // Keeps the first half of a valid bitmap, so the header is intact but the pixel data stops
  // short.
  zv::WriteFileAtomic(dir / "cut.bmp", whole.substr(0, whole.size() / 2));
  WriteCoef(dir / "Coef.txt", 16);
  // 17 pairs is one more than --rings 16 allows, so this file is rejected.
  WriteCoef(dir / "Coef17.txt", 17);
  const QString good = QString::fromStdString(dir / "good.bmp");
  struct Case {
    const char* name;
    QStringList args;
    const char* expected;
  } cases[] = {
      {"unreadable image", Args(dir, dir / "Coef.txt", {QString::fromStdString(dir / "text.bmp")}),
       "cannot read"},
      {"missing image", Args(dir, dir / "Coef.txt", {QString::fromStdString(dir / "none.bmp")}),
       "cannot read"},
      {"image cut short",
       Args(dir, dir / "Coef.txt", {good, QString::fromStdString(dir / "cut.bmp")}),
       "cut.bmp: cannot read"},
      {"wrong size", Args(dir, dir / "Coef.txt", {QString::fromStdString(dir / "small.bmp")}),
       "wrong image size 320 x 240"},
      {"no rings in the picture",
       Args(dir, dir / "Coef.txt", {good, QString::fromStdString(dir / "blank.bmp")}),
       "blank.bmp: the rings were not detected reliably (anéis centrais encontrados em apenas"},
      {"missing Coef.txt", Args(dir, dir / "none.txt", {good}), "not found"},
      {"rejected Coef.txt", Args(dir, dir / "Coef17.txt", {good}), "maior que do exame"},
      {"unknown flag", Args(dir, dir / "Coef.txt", {"--fast", good}), "unknown option --fast"},
      {"bad ring count", QStringList{"--rings", "20"} + Args(dir, dir / "Coef.txt", {good}),
       "--rings must be 16 or 32"},
      {"five images", Args(dir, dir / "Coef.txt", {good, good, good, good, good}), "at most four"},
      {"no image", Args(dir, dir / "Coef.txt", {}), "no image"},
  };
  for (const auto& c : cases) {
    const BatchRun r = RunBatch(c.args);
    EXPECT_NE(r.status, 0) << c.name;
    EXPECT_NE(r.err.find(c.expected), std::string::npos) << c.name << ": " << r.err;
    // Exactly one newline in standard error means the failure was reported as a single line.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << ": " << r.err;
    // All cases share one out folder, so the absence of the pixel table is checked after each run.
    EXPECT_FALSE(zv::FileExists(dir / "out/TabelaPixels.txt")) << c.name;
  }
}

}  // namespace
