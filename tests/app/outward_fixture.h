// The main window with the start windows made, the built interface pictures, both catalogues, a
// spy in place of the system browser, the maker's pages set, and every modal form recorded
// instead of shown (each answers from `modalAnswers`, 2 when none is left).
#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "app/net/net_fakes.h"
#include "app/outward/start_windows.h"

namespace tvx::test {

class OutwardWindowTest : public MainWindowTest {
 protected:
  void SetUp() override {
    TfrmMain::netClientFactory = [this](int) {
      auto fake = std::make_unique<FakeClient>();
      client = fake.get();
      client->online = online;
      return std::unique_ptr<INetClient>(std::move(fake));
    };
    TfrmMain::urlOpenerFactory = [this] {
      auto spy = std::make_unique<SpyOpener>();
      opener = spy.get();
      return std::unique_ptr<IUrlOpener>(std::move(spy));
    };
    MainWindowTest::SetUp();
    namespace fs = std::filesystem;
    fs::copy_file(std::string(TVX_CONTENT_DIR) + "cat/italiano.cat", folder.Path() + "cat/italiano.cat");
    const std::string built = QCoreApplication::applicationDirPath().toStdString() + "/gfx/splash";
    fs::create_directories(folder.Path() + "gfx");
    fs::copy(built, folder.Path() + "gfx/splash", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    WriteSettings("");
    MakeStartWindows();
  }
  // The maker's pages, and `extra` lines; takes effect with the next window.
  void WriteSettings(const std::string& extra) {
    std::filesystem::create_directories(folder.Path() + "cfg");
    std::ofstream(folder.Path() + "cfg/online.cfg")
        << extra << "[SITE] https://www.example.org/\n[FACEBOOK] https://social.example.org/tavrix\n"
           "[TWITTER] https://birds.example.org/tavrix\n[YOUTUBE] https://video.example.org/tavrix\n"
           "[FORUM] https://forum.example.org/\n[SHOP] https://shop.example.org/\n"
           "[BUY] https://shop.example.org/buy\n"
           "[COMPLETE INSTALLATION] https://www.example.org/ita/download/tavrixphotoozm3complete.exe\n";
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    TfrmMain::urlOpenerFactory = nullptr;
    TfrmMain::netClientFactory = nullptr;
  }
  void MakeStartWindows() {
    MakeWindow();
    window->noticePauseMs = 0;
    window->showModal = [this](QDialog* form) {
      shown.push_back(form->objectName().toStdString());
      if (modalAnswers.empty()) return 2;
      const int answer = modalAnswers.front();
      modalAnswers.pop_front();
      return answer;
    };
    window->CreateStartWindows();
  }

  SpyOpener* opener = nullptr;
  FakeClient* client = nullptr;
  bool online = false;  // what the connection test answers
  std::vector<std::string> shown;
  std::deque<int> modalAnswers;
};

}  // namespace tvx::test
