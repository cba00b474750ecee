// The record ids of the album and page-template files, shared by their writer and reader.
#pragma once

#include <cstdint>

namespace tvx::album {

// These numbers are what stands in saved files, so a value in use must keep its meaning, or
// existing albums and templates would no longer read back. Each value is written out, as the
// ranges have gaps: 20221, for one, is not defined here.
enum : int32_t {
  kAlbum = 20000, kProjectBegin = 20001, kProjectUnit = 20002, kProjectWidth = 20003, kProjectHeight = 20004,
  kProjectBleed = 20005, kProjectSafety = 20006, kProjectGum = 20007, kProjectDpi = 20008,
  // kAlbumEnd follows the container ids, away from the other project ids, so a number's range
  // alone does not tell which part a record belongs to.
  kProjectNumberPages = 20009, kAlbumEnd = 20224,
  kCoverBegin = 20050, kCoverUnit = 20051, kCoverWidth = 20052, kCoverHeight = 20053, kCoverEdgeWidth = 20054,
  kCoverEdgeHeight = 20055, kCoverSpine = 20056, kCoverFoldWidth = 20057, kCoverFoldHeight = 20058,
  kCoverEnd = 20059,
  // Begin and end ids come in pairs here, for the page list, a page and its objects.
  kPagesBegin = 20100, kPageBegin = 20101, kPageDeleted = 20102, kPageName = 20103, kPageIsCover = 20104,
  kPageObjectsBegin = 20105, kPageObjectsEnd = 20106, kPageEnd = 20107, kPagesEnd = 20108,
  kObjectBegin = 20150, kObjectBackground = 20151, kObjectVisible = 20152, kObjectDeleted = 20153,
  kObjectName = 20154, kObjectId = 20155, kObjectType = 20156, kObjectColor = 20157, kObjectFilter = 20158,
  kContainersBegin = 20159, kContainersEnd = 20160, kObjectEnd = 20161,
  kContainerBegin = 20200, kContainerType = 20201, kContainerId = 20202, kContainerParentId = 20203,
  kContainerCountId = 20204, kContainerCenter = 20205, kContainerDimension = 20206, kContainerAngle = 20207,
  kContainerSize = 20208, kContainerPoints = 20209, kContainerUvs = 20210, kContainerColor = 20211,
  kContainerOpacity = 20212, kContainerLink = 20213, kContainerLinked = 20214, kContainerLinkNew = 20215,
  kContainerTimeFile = 20216, kContainerFilter = 20217, kContainerFilterReg = 20218,
  kContainerFilterChannel = 20219, kContainerFilterColor = 20220, kContainerInvert = 20222,
  kContainerEnd = 20223,
};

}  // namespace tvx::album
