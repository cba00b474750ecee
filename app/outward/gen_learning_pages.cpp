// Writes the learning centre's pages into <program folder>/learning/{en,it}/ from the lesson table:
// an index of the categories and their lessons, and each lesson's pages NNN/001.html .. with the
// lesson's title and "step k of n". Texts come from the program's own catalogues (cat/).
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/outward/lesson_table.h"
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

bool WriteLanguage(const std::string& folder, const CLanguage& language, bool italian) {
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
    for (int k = 1; k <= row.steps; ++k) {
      char name[16];
      std::snprintf(name, sizeof name, "%03d.html", k);
      const std::string body = "<h1>" + Escaped(title) + "</h1>\n<p>" + step + " " + std::to_string(k) + " " + of +
                               " " + std::to_string(row.steps) + "</p>\n";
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
  for (const auto& [code, sub] : {std::pair{"en", "en/"}, std::pair{"it", "it/"}}) {
    language.SelectLanguageById(code);
    const std::string folder = program + "learning/" + sub;
    std::filesystem::create_directories(folder);
    ok = WriteLanguage(folder, language, language.IsItalian() == 1) && ok;
  }
  if (!ok) std::fprintf(stderr, "gen_learning_pages: a page could not be written\n");
  return ok ? 0 : 1;
}
