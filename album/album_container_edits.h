// The direct edits the album workspace makes to one container of the selected object: invert,
// empty, drop the filter, and fit the whole object to the proportions of its photo. They change the
// container in place, outside the album history.
#pragma once

#include <cstdint>

struct s_TavrixPhotoAlbumContainer;
struct s_TavrixPhotoAlbumObject;

// Inverts the picture in place (a one-byte mask every value, a four-byte frame or photo the alpha)
// and toggles the invert flag. 0 and nothing changed without a picture.
int32_t InvertContainer(s_TavrixPhotoAlbumContainer* container);
// Frees both pictures and the filter runner; filter, invert and link fields back to empty.
void ClearContainer(s_TavrixPhotoAlbumContainer* container);
// Filter id 0, the runner freed, and the picture back to the unfiltered working copy. The pixels are
// copied only when both pictures are there and of one size (an emptied container has neither).
void RemoveContainerFilter(s_TavrixPhotoAlbumContainer* container);
// After a photo was loaded: every container of the object takes the photo's proportions around its
// own centre, the larger side of the frame kept; the photo's new-link flag is cleared and the
// thumbnail rebuilt. The geometry stays when the photo has no picture.
void FitObjectToPhoto(s_TavrixPhotoAlbumObject* object);
// Moves every container's centre, and its corner points with it, onto (x, y); the dimension
// rectangles stay. The thumbnail is rebuilt.
void CentreObjectOn(s_TavrixPhotoAlbumObject* object, int32_t x, int32_t y);
