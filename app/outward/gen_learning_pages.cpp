// Writes the learning centre's pages into <program folder>/learning/{en,it}/ from the lesson table:
// an index of the categories and their lessons, and each lesson's pages NNN/001.html .. with the
// lesson's title, "step k of n", and the step's heading, paragraph, numbered instructions and
// picture. The steps are read from learning/<lang>/NNN.txt, the pictures from
// learning/pictures/<lang>/NNN-KK.png (both copied there from content/ by the build); each picture
// is copied beside its page as NNN/KK.png. Titles come from the program's own catalogues (cat/).
// A lesson without a text keeps pages with its title only; a malformed text fails the run.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/outward/lesson_table.h"
#include "app/outward/lesson_text.h"
#include "formats/save_file.h"
#include "language/language.h"

namespace {

std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

bool WritePage(const std::string& path, const std::string& title, const std::string& body) {
  const std::string page = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + Escaped(title) +
                           "</title></head>\n<body style=\"background:#3e3e3e;color:#e0e0e0;font-family:sans-serif\">\n" +
                           body + "</body></html>\n";
  CSaveFile file(path.c_str());
  if (!file.IsOpen()) return false;
  const bool written = file.Stream().Write(page.data(), 1, page.size()) == page.size();
  return file.Commit(written);
}

// The step's part of the page; empty when the lesson's text has no such step.
std::string StepBody(const tvx::learning::s_LessonText& text, int k, const std::string& picture) {
  if (k > static_cast<int>(text.steps.size())) return {};
  const tvx::learning::s_LessonStep& step = text.steps[static_cast<size_t>(k - 1)];
  std::string body = "<h2>" + tvx::learning::LessonHtml(step.heading) + "</h2>\n<p>" +
                     tvx::learning::LessonHtml(step.paragraph) + "</p>\n";
  if (!step.instructions.empty()) {
    body += "<ol>\n";
    for (const std::string& instruction : step.instructions)
      body += "<li>" + tvx::learning::LessonHtml(instruction) + "</li>\n";
    body += "</ol>\n";
  }
  if (!picture.empty()) body += "<p><img src=\"" + picture + "\"></p>\n";
  return body;
}

// Copies the step's picture beside the page; its name there, or empty when the lesson has none.
std::string CopyPicture(const std::string& pictures, const std::string& lesson, const char* folder, int k) {
  char source[32], target[16];
  std::snprintf(source, sizeof source, "%s-%02d.png", folder, k);
  std::snprintf(target, sizeof target, "%02d.png", k);
  std::error_code error;
  if (!std::filesystem::is_regular_file(pictures + source, error)) return {};
  std::filesystem::copy_file(pictures + source, lesson + target, std::filesystem::copy_options::overwrite_existing,
                             error);
  if (error) {
    std::fprintf(stderr, "gen_learning_pages: cannot copy %s%s: %s\n", pictures.c_str(), source,
                 error.message().c_str());
    return {};
  }
  return target;
}

bool WriteLanguage(const std::string& program, const std::string& code, const CLanguage& language, bool italian) {
  const std::string folder = program + "learning/" + code + "/";
  const std::string pictures = program + "learning/pictures/" + code + "/";
  const char* step = italian ? "passo" : "step";
  const char* of = italian ? "di" : "of";
  std::string index = "<h1>" + Escaped(italian ? "Centro di apprendimento" : "Learning centre") + "</h1>\n";
  bool ok = true;
  int category = -1;
  for (const tvx::learning::s_LessonRow& row : tvx::learning::kLessons) {
    if (row.category != category) {
      category = row.category;
      index += "<h2>" + Escaped(language.GetText(tvx::learning::kCategoryTextBase + category)) + "</h2>\n";
    }
    const std::string title = language.GetText(row.title);
    index += "<p>" + Escaped(title) + "</p>\n";
    const std::string lesson = folder + row.folder + "/";
    std::filesystem::create_directories(lesson);
    const std::string textPath = folder + row.folder + ".txt";
    tvx::learning::s_LessonText text;
    if (std::filesystem::exists(textPath)) {
      text = tvx::learning::ReadLessonFile(textPath);
      if (!text.error.empty()) {
        std::fprintf(stderr, "gen_learning_pages: %s\n", text.error.c_str());
        ok = false;
      }
    }
    for (int k = 1; k <= row.steps; ++k) {
      char name[16];
      std::snprintf(name, sizeof name, "%03d.html", k);
      const std::string body = "<h1>" + Escaped(title) + "</h1>\n<p>" + step + " " + std::to_string(k) + " " + of +
                               " " + std::to_string(row.steps) + "</p>\n" +
                               StepBody(text, k, CopyPicture(pictures, lesson, row.folder, k));
      ok = WritePage(lesson + name, title, body) && ok;
    }
  }
  return WritePage(folder + "index.html", italian ? "Centro di apprendimento" : "Learning centre", index) && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gen_learning_pages <program folder>\n");
    return 2;
  }
  const std::string program = std::string(argv[1]) + "/";
  CLanguage language;
  language.ScanCatalogs(program + "cat/");
  bool ok = true;
  for (const char* code : {"en", "it"}) {
    language.SelectLanguageById(code);
    std::filesystem::create_directories(program + "learning/" + code);
    ok = WriteLanguage(program, code, language, language.IsItalian() == 1) && ok;
  }
  if (!ok) std::fprintf(stderr, "gen_learning_pages: a lesson's text was malformed or a page could not be written\n");
  return ok ? 0 : 1;
}
