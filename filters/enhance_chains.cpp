#include "filters/enhance_chains.h"

#include <initializer_list>
#include <memory>

#include "filters/kernel_blurs.h"
#include "filters/stage_runner.h"
#include "filters/vivid_pastel.h"
#include "surface/surface_data.h"

namespace {

struct ChainStage {
  CFilterTemplate32* filter;
  bool pointwise;  // changes each pixel on its own: may run in place
};

// Runs the chain with the filter's own values: the first stage from the source, the others over
// the destination. Progress restarts at every stage but the last.
void RunChain(CFilterTemplate32& f, CFilterProgress* progress, std::initializer_list<ChainStage> stages) {
  CSurfaceData* src = *f.Source;
  CSurfaceData* dst = *f.Destination;
  ReusedStageSurface snapshot;  // written in full by each copy before it is read
  const int threads = GlobalWorkerCount();
  size_t index = 0;
  for (const ChainStage& stage : stages) {
    CSurfaceData* from = src;
    if (index > 0) {
      from = dst;
      if (!stage.pointwise) {
        if (!snapshot) snapshot = TakeStageSurface(dst);
        if (!snapshot) {
          dst->SetCancelled();
          break;
        }
        if (!CopySurfaceThreaded(threads, *dst, *snapshot, progress)) break;
        from = snapshot.get();
      }
    }
    if (!RunStage(&f, threads, stage.filter, from, dst, f.Work, progress)) break;
    if (++index < stages.size()) progress->Set(0);
  }
  progress->Finish();
}

}  // namespace

CFilter_FotografiaMigliora32::CFilter_FotografiaMigliora32() {
  SetIdentity(703, "03.00.00");
  Multithread = 0;
  option.AddSlider(0, 1, 100, 20, "__COLORE__");
}

void CFilter_FotografiaMigliora32::Apply(CFilterProgress* progress, s_FilterRegion*, int) {
  CFilter_Nagao32 nagao;
  CFilter_GaussianBlur32 blur;
  CFilter_RavvivaColori32 vivid;
  RunChain(*this, progress,
           {{&nagao, false}, {&blur, false}, {&nagao, false}, {&vivid, true}, {&blur, false}, {&nagao, false}});
}

CFilter_FotografiaDeRetinatura32::CFilter_FotografiaDeRetinatura32() {
  SetIdentity(730, "01.00.00");
  Multithread = 0;
}

void CFilter_FotografiaDeRetinatura32::Apply(CFilterProgress* progress, s_FilterRegion*, int) {
  CFilter_GaussianBlur32 blur;
  CFilter_Nagao32 nagao;
  CFilter_GaussianBlurHi32 blurHi;
  RunChain(*this, progress, {{&blur, false}, {&nagao, false}, {&blurHi, false}});
}

TVX_DEFINE_FILTER(CFilter_FotografiaMigliora32)
TVX_DEFINE_FILTER(CFilter_FotografiaDeRetinatura32)
