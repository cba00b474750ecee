// The commands that zoom, compose and show the view: 1 zoom, 13 show the last picture again, 14 the
// project view, 223 the album page view. The canvas is an IPaintTarget in p1.
#pragma once

#include "engine/command_class.h"

// p1 -> int32 source-cache mode; p2 -> double zoom factor. Null.
TVX_COMMAND_CLASS(CCommand_ZoomPrj, CTableCommand)
// p1 = the canvas. Cell: 1.
TVX_COMMAND_CLASS(CCommand_RefreshProject, CTableCommand)
// p1 = the canvas; p2 -> the visible part (six int32, image pixels: x0, y0, x1, y1, width, height);
// p3 -> where it is drawn (width fifth, height sixth: the view size); p4 -> the canvas size (the same);
// p5 -> int32 1 to show the filter preview; a -> int32 1 to compose without changing the picture.
// Cell: 1, or 0 without an image (a record missing: 0 and nothing done).
TVX_COMMAND_CLASS(CCommand_ViewProject, CTableCommand)
// As 14 for the album page; cell 0 without an open album.
TVX_COMMAND_CLASS(CCommand_ViewPhotoAlbum, CTableCommand)
