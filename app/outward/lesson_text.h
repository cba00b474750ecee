// A lesson's text as content/learning/<language>/NNN.txt holds it: one section per step,
//
//   # <heading>
//   <paragraph, over one or more lines>
//   - <instruction>
//     <an indented line continues the instruction>
//
// Names of the program's menus, panels and buttons are quoted as [[Name]]. The page writer and the
// lesson tests read the files through this one parser.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tvx::learning {

struct s_LessonStep {
  std::string heading;
  std::string paragraph;  // the paragraph's lines joined by single spaces
  std::vector<std::string> instructions;
};

struct s_LessonText {
  std::vector<s_LessonStep> steps;
  std::string error;  // empty when the text was read whole; else "line N: what is wrong"
};

// Reads a lesson's text (UTF-8; a byte-order mark and CR line ends are allowed). A malformed text
// gives the steps read before the fault and the error.
s_LessonText ParseLessonText(std::string_view text);

// Reads the file at `path`; a missing or unreadable file gives an error naming it.
s_LessonText ReadLessonFile(const std::string& path);

// The names quoted as [[Name]] in `text`, in order.
std::vector<std::string> QuotedNames(std::string_view text);

// Every quoted name of the lesson: headings, paragraphs and instructions.
std::vector<std::string> QuotedNames(const s_LessonText& lesson);

// `text` as HTML: the special characters escaped and each [[Name]] shown as <b>Name</b>.
std::string LessonHtml(std::string_view text);

// The catalogue entry as a lesson quotes it: without '&' accelerator marks ("&&" stays one '&'),
// without a trailing "..." or ':' and without surrounding blanks.
std::string QuotableName(std::string_view text);

}  // namespace tvx::learning
