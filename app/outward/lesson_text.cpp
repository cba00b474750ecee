/*
 * Parses lesson texts line by line into steps and turns their quoted names into lists or HTML.
 * ParseLessonText stops at the first fault and keeps the steps read so far, so callers must look
 * at error before relying on the result. ReadLessonFile feeds it a whole file and puts the path
 * before its errors. The quotes are checked on each line before lines are joined, so in a text
 * read without error LessonHtml and QuotedNames find each "[[" closed.
 */
#include "app/outward/lesson_text.h"

#include <fstream>
#include <sstream>

namespace tvx::learning {

namespace {

// Strips spaces and tabs, no other characters. The result points into the caller's text and must
// not outlive it.
std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

void Append(std::string& to, std::string_view more) {
  if (!to.empty()) to += ' ';
  to += more;
}

// The fault in the quotes of one line, or empty: every "[[" closed by "]]" on the same line, with a name between.
std::string QuoteFault(std::string_view line) {
  size_t at = 0;
  while ((at = line.find("[[", at)) != std::string_view::npos) {
    const size_t end = line.find("]]", at + 2);
    if (end == std::string_view::npos) return "\"[[\" without \"]]\"";
    const std::string_view name = line.substr(at + 2, end - at - 2);
    // A second "[[" before the close is refused: "[[A [[B]]" gives the name "A [[B".
    if (Trimmed(name).empty() || name.find("[[") != std::string_view::npos) return "an empty or broken [[Name]]";
    at = end + 2;
  }
  if (line.find("]]") != std::string_view::npos && line.find("[[") == std::string_view::npos)
    return "\"]]\" without \"[[\"";
  return {};
}

}  // namespace

s_LessonText ParseLessonText(std::string_view text) {
  s_LessonText lesson;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  // Remembers what the previous line belonged to, which decides whether an indented line continues
  // an instruction.
  enum { kNone, kParagraph, kInstruction } last = kNone;
  int number = 0;
  auto fail = [&](const std::string& what) {
    lesson.error = "line " + std::to_string(number) + ": " + what;
    return lesson;
  };
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a newline takes all the remaining text, which ends the loop; otherwise
    // the newline is dropped with its line.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Blank lines count too, so the number in an error matches the line in an editor.
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (Trimmed(line).empty()) {
      if (last == kInstruction) last = kParagraph;  // a blank line ends an instruction's continuation
      continue;
    }
    if (const std::string fault = QuoteFault(line); !fault.empty()) return fail(fault);
    if (line.substr(0, 2) == "# ") {
      const std::string_view heading = Trimmed(line.substr(2));
      if (heading.empty()) return fail("a step without a heading");
      // A step can be judged complete only when the next one starts, so this error carries the
      // line of the new heading. The final step is checked after the loop.
      if (!lesson.steps.empty() && lesson.steps.back().paragraph.empty())
        return fail("the step before has no paragraph");
      lesson.steps.push_back({std::string(heading), {}, {}});
      last = kNone;
      continue;
    }
    // Must stand before back(), which is undefined on an empty vector.
    if (lesson.steps.empty()) return fail("text before the first \"# \" heading");
    s_LessonStep& step = lesson.steps.back();
    if (line[0] == '#') return fail("a heading is written \"# <heading>\"");
    // The dash counts only in the first column; an indented "- x" below an instruction is joined
    // to it as text.
    if (line.substr(0, 2) == "- ") {
      if (step.paragraph.empty()) return fail("an instruction before the step's paragraph");
      const std::string_view instruction = Trimmed(line.substr(2));
      if (instruction.empty()) return fail("an empty instruction");
      step.instructions.emplace_back(instruction);
      last = kInstruction;
      continue;
    }
    // Indentation matters only right after an instruction. Within a paragraph the line is ordinary
    // text, and after a blank line below an instruction it runs into the error that follows.
    if (line[0] == ' ' || line[0] == '\t') {
      if (last == kInstruction) {
        Append(step.instructions.back(), Trimmed(line));
        continue;
      }
    }
    if (!step.instructions.empty()) return fail("paragraph text after the step's instructions");
    Append(step.paragraph, Trimmed(line));
    last = kParagraph;
  }
  if (lesson.steps.empty()) {
    // Set without a line number, since an empty text has no line to point at.
    lesson.error = "no step";
    return lesson;
  }
  if (lesson.steps.back().paragraph.empty()) return fail("the last step has no paragraph");
  return lesson;
}

s_LessonText ReadLessonFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  // An empty file sets the fail bit of content, not of file, so it passes the next check and is
  // reported by the parser as "no step".
  if (file) content << file.rdbuf();
  if (!file || file.bad()) {
    s_LessonText missing;
    missing.error = "cannot read " + path;
    return missing;
  }
  s_LessonText lesson = ParseLessonText(content.str());
  if (!lesson.error.empty()) lesson.error = path + ": " + lesson.error;
  return lesson;
}

// Repeated names are kept, and an unclosed "[[" ends the search with the names found so far.
std::vector<std::string> QuotedNames(std::string_view text) {
  std::vector<std::string> names;
  size_t at = 0;
  while ((at = text.find("[[", at)) != std::string_view::npos) {
    const size_t end = text.find("]]", at + 2);
    if (end == std::string_view::npos) break;
    names.emplace_back(Trimmed(text.substr(at + 2, end - at - 2)));
    at = end + 2;
  }
  return names;
}

std::vector<std::string> QuotedNames(const s_LessonText& lesson) {
  std::vector<std::string> names;
  auto add = [&names](const std::string& text) {
    for (std::string& name : QuotedNames(text)) names.push_back(std::move(name));
  };
  for (const s_LessonStep& step : lesson.steps) {
    add(step.heading);
    add(step.paragraph);
    for (const std::string& instruction : step.instructions) add(instruction);
  }
  return names;
}

std::string LessonHtml(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.substr(i, 2) == "[[") {
      const size_t end = text.find("]]", i + 2);
      if (end != std::string_view::npos) {
        // The name goes through LessonHtml again so that it is escaped as well: "[[A&B]]" becomes
        // <b>A&amp;B</b>. An unclosed "[[" falls through and is written as plain characters.
        out += "<b>" + LessonHtml(Trimmed(text.substr(i + 2, end - i - 2))) + "</b>";
        // Stops on the second bracket of "]]"; the loop's own increment then moves past it.
        i = end + 1;
        continue;
      }
    }
    switch (text[i]) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += text[i];
    }
  }
  return out;
}

// For example "Save &As..." gives "Save As" and "Cut && Paste:" gives "Cut & Paste". A single '&'
// at the very end is dropped.
std::string QuotableName(std::string_view text) {
  std::string name;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      name += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == '&') {
      name += '&';
      ++i;
    }
  }
  std::string_view cut = Trimmed(name);
  // At most one ending is removed, so "Name:..." keeps its colon. Blanks left before the ending go
  // with the last Trimmed.
  if (cut.size() >= 3 && cut.substr(cut.size() - 3) == "...") cut.remove_suffix(3);
  else if (!cut.empty() && cut.back() == ':') cut.remove_suffix(1);
  return std::string(Trimmed(cut));
}

}  // namespace tvx::learning
