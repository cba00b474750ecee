// The brush commands: the brush outline over the canvas, the brush settings of the image, mask and
// cut-out layers, colour and clone offset, and the strokes. A stroke is a begin, segments in image
// pixels and an end; only the end is recorded, and its Undo and Redo step the pixel history of the
// layer it painted. An end that painted nothing is discarded, so the two histories stay in step.
// Every command returns null; a missing argument makes it do nothing.
#pragma once

#include <cstdint>

#include "engine/brush_settings.h"
#include "engine/command_class.h"

struct s_TavrixLayer;

// p1 -> int32 shown; p2, p3 -> int32 pointer position in canvas pixels; p4 -> int32 kept, unused.
TVX_COMMAND_CLASS(CCommand_ViewBrush, CTableCommand)
// p1 -> int32 shown; p3 -> two int32 clone source; p4, p5 -> int32 pointer position; a -> int32 unused.
TVX_COMMAND_CLASS(CCommand_ViewBrushClone, CTableCommand)

// p1 -> s_BrushSettings, for the layer of the class.
class CBrushSettingsCommand : public CTableCommand {
 public:
  CBrushSettingsCommand(int32_t id, CTavrixOzm* e) : CTableCommand(id, e) {}
  CommandResult Execute(s_CommandParams* params) override;

 protected:
  virtual s_TavrixLayer* Layer() const = 0;

 private:
  s_BrushSettings settings;  // the last settings received
};

// The layers a stroke or a brush goes to.
enum class BrushTarget { Image, Mask, Cutout };
s_TavrixLayer* BrushTargetLayer(CTavrixOzm* engine, BrushTarget target);

template <BrushTarget T>
class CBrushSettingsFor : public CBrushSettingsCommand {
 public:
  using CBrushSettingsCommand::CBrushSettingsCommand;

 protected:
  s_TavrixLayer* Layer() const override { return BrushTargetLayer(engine, T); }
};

class CCommand_SetBrushDim : public CBrushSettingsFor<BrushTarget::Image> {
  using CBrushSettingsFor::CBrushSettingsFor;
};
class CCommand_SetBrushDimAssistente : public CBrushSettingsFor<BrushTarget::Mask> {
  using CBrushSettingsFor::CBrushSettingsFor;
};
class CCommand_SetBrushDimScontorno : public CBrushSettingsFor<BrushTarget::Cutout> {
  using CBrushSettingsFor::CBrushSettingsFor;
};

// p1 -> int32 colour, bytes B, G, R, A.
TVX_COMMAND_CLASS(CCommand_SetBrushColor, CTableCommand)
// p1 -> two int32 offset in image pixels; p2 -> two int32 offset in canvas pixels.
TVX_COMMAND_CLASS(CCommand_SetBrushOffset, CTableCommand)

template <BrushTarget T>
class CStrokeBegin : public CTableCommand {
 public:
  using CTableCommand::CTableCommand;
  CommandResult Execute(s_CommandParams* params) override;
};

// p1, p2, p3, p4 -> int32 x0, y0, x1, y1 in image pixels. The view copy gets the segment at the
// zoom from the visible part's corner.
template <BrushTarget T>
class CStrokeSegment : public CTableCommand {
 public:
  using CTableCommand::CTableCommand;
  CommandResult Execute(s_CommandParams* params) override;

 private:
  int32_t segment[4] = {};  // the last segment received
};

template <BrushTarget T>
class CStrokeEnd : public CTableCommand {
 public:
  using CTableCommand::CTableCommand;
  CommandResult Execute(s_CommandParams* params) override;
  void Undo() override;
  void Redo() override;
};

class CCommand_BrushBegin : public CStrokeBegin<BrushTarget::Image> {
  using CStrokeBegin::CStrokeBegin;
};
class CCommand_DrawBrush : public CStrokeSegment<BrushTarget::Image> {
  using CStrokeSegment::CStrokeSegment;
};
class CCommand_BrushEnd : public CStrokeEnd<BrushTarget::Image> {
  using CStrokeEnd::CStrokeEnd;
};
class CCommand_BrushMaskBegin : public CStrokeBegin<BrushTarget::Mask> {
  using CStrokeBegin::CStrokeBegin;
};
class CCommand_DrawMaskBrush : public CStrokeSegment<BrushTarget::Mask> {
  using CStrokeSegment::CStrokeSegment;
};
class CCommand_BrushMaskEnd : public CStrokeEnd<BrushTarget::Mask> {
  using CStrokeEnd::CStrokeEnd;
};
class CCommand_BrushScontornoBegin : public CStrokeBegin<BrushTarget::Cutout> {
  using CStrokeBegin::CStrokeBegin;
};
class CCommand_DrawScontornoBrush : public CStrokeSegment<BrushTarget::Cutout> {
  using CStrokeSegment::CStrokeSegment;
};
class CCommand_BrushScontornoEnd : public CStrokeEnd<BrushTarget::Cutout> {
  using CStrokeEnd::CStrokeEnd;
};
// A segment on the image layer, as the draw command.
class CCommand_DrawLineSurface : public CStrokeSegment<BrushTarget::Image> {
  using CStrokeSegment::CStrokeSegment;
};
