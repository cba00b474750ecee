/*
 * Reads the starting points of a folder tree from the system: Qt's standard locations, the host
 * name and the mounted volumes. Each call asks the system again, and nothing is kept between
 * calls. Paths are turned into the file system's own bytes and end in one '/', so a child's name
 * can be appended and two paths compared directly.
 */
#include "app/browser/folder_roots.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStorageInfo>
#include <algorithm>
#include <array>

// The size test spares a lone root: "/a//" becomes "/a/", "///" becomes "/", and an empty path
// gives "/" too.
std::string WithTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path.empty() || path.back() != '/') path.push_back('/');
  return path;
}

namespace {

class CSystemFolderRoots : public IFolderRoots {
 public:
  std::vector<TFolderRoot> UserFolders() override {
    std::vector<TFolderRoot> roots;
    for (auto location : {QStandardPaths::DesktopLocation, QStandardPaths::DocumentsLocation,
                          QStandardPaths::PicturesLocation}) {
      const QString path = QStandardPaths::writableLocation(location);
      roots.push_back({QStandardPaths::displayName(location).toStdString(),
                       WithTrailingSlash(QFile::encodeName(QDir::cleanPath(path)).toStdString())});
    }
    return roots;
  }

  std::string ComputerName() override {
    std::array<char, 256> name{};
    // The last byte is held back and stays zero, so a name cut to fit still ends properly.
    if (gethostname(name.data(), name.size() - 1) != 0 || name[0] == '\0') return "localhost";
    return name.data();
  }

  std::vector<TFolderRoot> Volumes() override {
    std::vector<TFolderRoot> volumes;
    for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
      if (!storage.isValid() || !storage.isReady()) continue;
      const std::string path = WithTrailingSlash(QFile::encodeName(storage.rootPath()).toStdString());
      if (std::any_of(volumes.begin(), volumes.end(), [&](const TFolderRoot& v) { return v.path == path; })) continue;
      const std::string name = storage.isRoot() ? "/" : storage.displayName().toStdString();
      volumes.push_back({name.empty() ? path : name, path});
    }
    // Stable, so "/" moves to the front and the others keep the system's order.
    std::stable_sort(volumes.begin(), volumes.end(),
                     [](const TFolderRoot& a, const TFolderRoot& b) { return a.path == "/" && b.path != "/"; });
    return volumes;
  }
};

}  // namespace

std::unique_ptr<IFolderRoots> MakeSystemFolderRoots() { return std::make_unique<CSystemFolderRoots>(); }
