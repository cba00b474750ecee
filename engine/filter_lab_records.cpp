/*
 * Makes and frees the commands of a filter-lab chain and the chain that holds them. The type byte
 * set by a record's constructor later picks the cast that frees it, so it must not change while
 * the command lives.
 */
#include "engine/filter_lab_records.h"

#include "filters/filtri.h"

cFilterLabCommandFilter::cFilterLabCommandFilter() : filters(new CFiltri()) { type = kFilterLabFilter; }

cFilterLabCommandFilter::~cFilterLabCommandFilter() { delete filters; }

cFilterLabCommandTemplate* NewFilterLabCommand(int type) {
  switch (type) {
    case kFilterLabFilter: return new cFilterLabCommandFilter();
    case kFilterLabMask: return new cFilterLabCommandMask();
    case kFilterLabColor: return new cFilterLabCommandColor();
    case kFilterLabComposite: return new cFilterLabCommandComposite();
    default: return nullptr;
  }
}

void DeleteFilterLabCommand(cFilterLabCommandTemplate* command) {
  if (!command) return;
  // With no virtual destructor in the base, the cast is what makes ~cFilterLabCommandFilter run
  // and free its registry.
  switch (command->type) {
    case kFilterLabFilter: delete static_cast<cFilterLabCommandFilter*>(command); break;
    case kFilterLabMask: delete static_cast<cFilterLabCommandMask*>(command); break;
    case kFilterLabColor: delete static_cast<cFilterLabCommandColor*>(command); break;
    case kFilterLabComposite: delete static_cast<cFilterLabCommandComposite*>(command); break;
    default: delete command; break;
  }
}

s_TavrixOptions_FilterLab::s_TavrixOptions_FilterLab() : chain(new cFilterLabChain()) {}

s_TavrixOptions_FilterLab::~s_TavrixOptions_FilterLab() {
  ClearChain();
  delete chain;
}

void s_TavrixOptions_FilterLab::ClearChain() {
  // This walk frees the items only; the nodes stay until Clear, so e->next can still be read.
  for (auto* e = chain->GetHead(); e; e = e->next) DeleteFilterLabCommand(e->item);
  chain->Clear();
}
