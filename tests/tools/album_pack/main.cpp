// album_pack: packs a folder laid out as an album content pack's items into a .dat pack.
//   album_pack <folder> <pack.dat> <name> <library id> [version] [author] [licence] [exclusive 0|1]
#include <cstdio>
#include <string>

#include "tools/album_pack/pack_writer.h"

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s <folder> <pack.dat> <name> <library id> [version] [author] [licence] [exclusive]\n",
                 argv[0]);
    return 2;
  }
  auto arg = [&](int i, const char* fallback) { return std::string(argc > i ? argv[i] : fallback); };
  tvx::tools::s_Pack pack;
  int32_t counts[6];
  if (!tvx::tools::CollectPackItems(argv[1], pack.items, counts)) {
    std::fprintf(stderr, "%s: cannot read the folder %s\n", argv[0], argv[1]);
    return 1;
  }
  pack.libraryId = argv[4];
  pack.header = tvx::tools::PackHeader(argv[3], argv[4], arg(5, "1.0"), arg(6, ""), arg(7, ""), arg(8, "0") != "0",
                                       counts);
  if (!tvx::tools::WritePack(pack, argv[2])) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
    return 1;
  }
  std::printf("%s: %zu items (%d backgrounds, %d cliparts, %d frames, %d masks, %d templates, %d cover templates)\n",
              argv[2], pack.items.size(), counts[0], counts[1], counts[2], counts[3], counts[4], counts[5]);
  return 0;
}
