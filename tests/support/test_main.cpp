// Every test program runs with its program folder in a fresh temporary folder, removed at the end.
#include <gtest/gtest.h>

#include "support/temp_folder.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  tvx::test::TempFolder programFolder("program");
  programFolder.MakeProgramFolder();
  return RUN_ALL_TESTS();
}
