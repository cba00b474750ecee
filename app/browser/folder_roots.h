// Where a folder tree starts: the user's desktop, documents and pictures folders, and the computer
// with one child per mounted volume. Tests give their own temporary trees.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct TFolderRoot {
  std::string name;  // shown in the tree
  std::string path;  // absolute, ending in '/'
};

class IFolderRoots {
 public:
  virtual ~IFolderRoots() = default;
  // Desktop, documents and pictures, in this order.
  virtual std::vector<TFolderRoot> UserFolders() = 0;
  // The computer's name, shown on the node that holds the volumes.
  virtual std::string ComputerName() = 0;
  // Mounted volumes (network shares included), "/" first.
  virtual std::vector<TFolderRoot> Volumes() = 0;
};

// The system's own: the standard locations, the host name and every ready mounted volume.
std::unique_ptr<IFolderRoots> MakeSystemFolderRoots();

// `path` with exactly one '/' at its end.
std::string WithTrailingSlash(std::string path);
