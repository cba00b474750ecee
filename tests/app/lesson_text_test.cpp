// The lessons' texts: the parser, the pages written from them, and the table test over every lesson
// of the learning centre in both languages (text, steps, pictures, quoted names).
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/outward/lesson_table.h"
#include "app/outward/lesson_text.h"
#include "support/catalog_texts.h"
#include "support/command_output.h"
#include "support/temp_folder.h"

namespace tvx::test {
namespace {

namespace fs = std::filesystem;
using tvx::learning::ParseLessonText;

// Reads in binary, so pages and pictures can be compared byte for byte. A file that cannot be
// opened gives an empty string, which then shows up as a text not found in the check that follows.
std::string ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Makes the parent folders first, because an ofstream creates a file but never a folder. The
// temporary stream closes at the end of its statement, so the text is on disk before the page
// writer runs.
void WriteAll(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// One input mixes a byte order mark, CRLF and LF line ends, wrapped lines and a blank line between
// steps. A wrapped line joins the one before it with a single space, whatever its indent:
// "workspace;" and "  it shows whole." become "workspace; it shows whole."
TEST(LessonText, StepsWithHeadingParagraphAndInstructions) {
  const auto lesson = ParseLessonText(
      "\xEF\xBB\xBF# Open a photo\r\n"
      "The photo opens in the [[Retouch]] workspace;\r\n"
      "  it shows whole.\r\n"
      "- Choose [[File]] > [[Open]].\r\n"
      "- Pick a photo and press\r\n"
      "  Enter.\r\n"
      "\r\n"
      "# Zoom\n"
      "One line.\n");
  ASSERT_EQ(lesson.error, "");
  ASSERT_EQ(lesson.steps.size(), 2u);
  EXPECT_EQ(lesson.steps[0].heading, "Open a photo");
  EXPECT_EQ(lesson.steps[0].paragraph, "The photo opens in the [[Retouch]] workspace; it shows whole.");
  EXPECT_EQ(lesson.steps[0].instructions,
            (std::vector<std::string>{"Choose [[File]] > [[Open]].", "Pick a photo and press Enter."}));
  EXPECT_EQ(lesson.steps[1].paragraph, "One line.");
  EXPECT_TRUE(lesson.steps[1].instructions.empty());
  // The names come in reading order, the paragraph's before those of the instructions.
  EXPECT_EQ(tvx::learning::QuotedNames(lesson), (std::vector<std::string>{"Retouch", "File", "Open"}));
}

TEST(LessonText, MalformedTextsNameTheirLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "no step"},
      {"\n\n", "no step"},
      {"Text first\n# Step\nWords.\n", "line 1: text before the first \"# \" heading"},
      {"# \nWords.\n", "line 1: a step without a heading"},
      {"#Step\nWords.\n", "line 1: text before the first \"# \" heading"},
      {"# Step\nWords.\n#Next\n", "line 3: a heading is written \"# <heading>\""},
      {"# Step\n# Next\nWords.\n", "line 2: the step before has no paragraph"},
      {"# Step\nWords.\n# Last\n", "line 3: the last step has no paragraph"},
      {"# Step\n- Click.\n", "line 2: an instruction before the step's paragraph"},
      {"# Step\nWords.\n-  \n", "line 3: an empty instruction"},
      {"# Step\nWords.\n- Click.\nMore words.\n", "line 4: paragraph text after the step's instructions"},
      {"# Step\nWords.\n- Click.\n\n  More words.\n", "line 5: paragraph text after the step's instructions"},
      {"# Step\nOpen [[File.\n", "line 2: \"[[\" without \"]]\""},
      {"# Step\nOpen File]].\n", "line 2: \"]]\" without \"[[\""},
      {"# Step\nOpen [[ ]].\n", "line 2: an empty or broken [[Name]]"},
      {"# Step\nOpen [[File [[Open]].\n", "line 2: an empty or broken [[Name]]"},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseLessonText(c.text).error, c.error) << c.text;
}

TEST(LessonText, QuotedNamesBecomeBoldAndTheRestIsEscaped) {
  EXPECT_EQ(tvx::learning::LessonHtml("Choose [[File]] > [[Save & close]] <now> \"here\""),
            "Choose <b>File</b> &gt; <b>Save &amp; close</b> &lt;now&gt; &quot;here&quot;");
  // An unclosed "[[" passes through as plain text here, while ParseLessonText refuses it.
  EXPECT_EQ(tvx::learning::LessonHtml("a [[b"), "a [[b");
}

// The mnemonic "&" goes and "&&" becomes one "&"; outer spaces, a closing colon and closing dots
// are dropped. Dots inside a text stay, and a text of dots alone leaves an empty name.
TEST(LessonText, CatalogueEntriesAsALessonQuotesThem) {
  const struct {
    const char* entry;
    const char* name;
  } cases[] = {{"&Open...", "Open"},     {"Save &as", "Save as"}, {"Tolerance:", "Tolerance"},
               {" R&&D ", "R&D"},        {"...", ""},             {"Wait... now", "Wait... now"}};
  for (const auto& c : cases) EXPECT_EQ(tvx::learning::QuotableName(c.entry), c.name) << c.entry;
}

// The page writer over a program folder with one lesson's text and picture in English.
TEST(LessonPages, PagesHoldTheStepsTextAndPicture) {
  TempFolder program("lesson-pages");
  // The page writer is given this folder alone, so the catalogues are copied in beside the
  // lesson's text.
  fs::copy(std::string(TVX_CONTENT_DIR) + "cat", program.Path() + "cat", fs::copy_options::recursive);
  WriteAll(program.Path() + "learning/en/041.txt",
           "# First\nUse [[File]] <here>.\n- Click [[Open]].\n- Pick a photo.\n\n# Second\nDone.\n");
  // The picture belongs to step 2 only (041-02), so page 001 must have no image and page 002 must
  // show it under the short name 02.png.
  QImage picture(4, 3, QImage::Format_RGB32);
  picture.fill(Qt::red);
  // QImage::save creates no folders, so this one has to exist before the picture is written.
  fs::create_directories(program.Path() + "learning/pictures/en");
  ASSERT_TRUE(picture.save(QString::fromStdString(program.Path() + "learning/pictures/en/041-02.png")));

  // The exit status reaches the test through a file: the shell writes $? to "rc", and a good run
  // leaves "0" and a line end there.
  CommandOutput(std::string(TVX_GEN_LEARNING_PAGES) + " " + program.Path() + "; echo $? > " + program.Path() + "rc");
  EXPECT_EQ(ReadAll(program.Path() + "rc"), "0\n");
  const std::string first = ReadAll(program.Path() + "learning/en/041/001.html");
  // The searched text spans several lines, so it fixes the order of the elements as well as their
  // content.
  EXPECT_NE(first.find("<p>step 1 of 2</p>\n<h2>First</h2>\n<p>Use <b>File</b> &lt;here&gt;.</p>\n"
                       "<ol>\n<li>Click <b>Open</b>.</li>\n<li>Pick a photo.</li>\n</ol>\n"),
            std::string::npos)
      << first;
  EXPECT_EQ(first.find("<img"), std::string::npos);
  const std::string second = ReadAll(program.Path() + "learning/en/041/002.html");
  EXPECT_NE(second.find("<h2>Second</h2>\n<p>Done.</p>\n<p><img src=\"02.png\"></p>"), std::string::npos) << second;
  EXPECT_EQ(ReadAll(program.Path() + "learning/en/041/02.png"),
            ReadAll(program.Path() + "learning/pictures/en/041-02.png"));
  // A lesson without a text keeps its title page; the other language is untouched by this one's text.
  EXPECT_NE(ReadAll(program.Path() + "learning/it/041/001.html").find("passo 1 di 2</p>\n</body>"),
            std::string::npos);

  // A malformed text fails the run and says where.
  WriteAll(program.Path() + "learning/it/042.txt", "# Passo\n- Clicca.\n");
  // 2>&1 puts the error messages into the captured output, and the echo adds the exit status to
  // the same string.
  const std::string said = CommandOutput(std::string(TVX_GEN_LEARNING_PAGES) + " " + program.Path() + " 2>&1; echo rc=$?");
  EXPECT_NE(said.find("learning/it/042.txt: line 2: an instruction before the step's paragraph"), std::string::npos)
      << said;
  EXPECT_NE(said.find("rc=1"), std::string::npos) << said;
}

// Every lesson of the table in one language: its text, its steps and pictures, the names it quotes.
struct s_LessonCase {
  std::string language;
  std::string folder;
  // The number of steps the lesson table promises, compared with the number parsed from the text.
  int steps;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of s_LessonCase. It
// makes a failing case print as "en/041" and not as raw bytes.
void PrintTo(const s_LessonCase& lesson, std::ostream* out) { *out << lesson.language << "/" << lesson.folder; }

class LessonTable : public ::testing::TestWithParam<s_LessonCase> {};

// Each language's catalogue is read once and kept for the following cases. An empty set means not
// read yet, and the returned reference stays valid because a std::map does not move its elements
// when others are added.
const std::set<std::string>& CatalogueNames(const std::string& language) {
  static std::map<std::string, std::set<std::string>> names;
  std::set<std::string>& known = names[language];
  if (known.empty()) {
    const char* file = language == "it" ? "cat/italiano.cat" : "cat/english.cat";
    for (const auto& [id, text] : ReadCatalogTexts(std::string(TVX_CONTENT_DIR) + file).texts)
      known.insert(tvx::learning::QuotableName(text));
  }
  return known;
}

TEST_P(LessonTable, TextStepsPicturesAndNames) {
  const s_LessonCase& lesson = GetParam();
  const std::string content = TVX_CONTENT_DIR;
  const auto text = tvx::learning::ReadLessonFile(content + "learning/" + lesson.language + "/" + lesson.folder + ".txt");
  // Stops the case here, since counts and names from a text that failed to parse would only add
  // misleading failures.
  ASSERT_EQ(text.error, "");
  EXPECT_EQ(static_cast<int>(text.steps.size()), lesson.steps) << "steps";
  for (size_t k = 0; k < text.steps.size(); ++k) {
    EXPECT_LE(text.steps[k].instructions.size(), 5u) << "step " << k + 1 << " has too many instructions";
    char name[32];
    // Pictures count from 1 in two digits: step index 0 of lesson 041 looks for "041-01.png".
    std::snprintf(name, sizeof name, "%s-%02zu.png", lesson.folder.c_str(), k + 1);
    const std::string picture = content + "learning/pictures/" + lesson.language + "/" + name;
    // Loading the file proves that it decodes as a picture, not merely that it exists.
    EXPECT_FALSE(QImage(QString::fromStdString(picture)).isNull()) << "no picture " << picture;
    std::error_code error;
    // With an error code, file_size does not throw on a missing file. The size check then passes,
    // as the check above has already reported that picture; otherwise the file must stay under
    // 102400 bytes.
    const auto bytes = fs::file_size(picture, error);
    EXPECT_TRUE(error || bytes < 100 * 1024) << picture << " has " << bytes << " bytes";
  }
  const std::set<std::string>& known = CatalogueNames(lesson.language);
  for (const std::string& name : tvx::learning::QuotedNames(text))
    EXPECT_TRUE(known.count(name)) << "[[" << name << "]] is not a text of the " << lesson.language << " catalogue";
}

// Builds language and row pairs, English first. A folder that appears again in the table is taken
// once, with the steps of its first row, because GoogleTest does not accept two cases of the same
// name.
std::vector<s_LessonCase> EveryLesson() {
  std::vector<s_LessonCase> cases;
  std::set<std::string> seen;
  for (const char* language : {"en", "it"})
    for (const tvx::learning::s_LessonRow& row : tvx::learning::kLessons)
      if (seen.insert(std::string(language) + row.folder).second) cases.push_back({language, row.folder, row.steps});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryLesson, LessonTable, ::testing::ValuesIn(EveryLesson()),
                         [](const ::testing::TestParamInfo<s_LessonCase>& info) {
                           // Test names may hold only letters, digits and underscores, so the case
                           // is "en_041" here and not "en/041" as PrintTo writes it.
                           return info.param.language + "_" + info.param.folder;
                         });

}  // namespace
}  // namespace tvx::test
