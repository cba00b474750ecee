// The helper-lab spot tools (680 placing, 681 editing).
#include "app/main_window.h"

void TfrmMain::SpotPlaceDown(QObject*, TMouseButton, TShiftState, int, int) {}
void TfrmMain::SpotPlaceMove(QObject*, TShiftState, int, int) {}
void TfrmMain::SpotPlaceUp(QObject*, TMouseButton, TShiftState, int, int) {}
void TfrmMain::SpotEditDown(QObject*, TMouseButton, TShiftState, int, int) {}
void TfrmMain::SpotEditMove(QObject*, TShiftState, int, int) {}
void TfrmMain::SpotEditUp(QObject*, TMouseButton, TShiftState, int, int) {}
void TfrmMain::SpotPreview() {}
