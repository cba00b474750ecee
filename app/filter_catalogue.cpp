/*
 * Keeps filter entries in fixed tables indexed by category, group and position, and finds them
 * again by caption text id or by filter id. FillFilterCatalogue copies the constant rows into a
 * catalogue through Add, which numbers the positions of a group in order of arrival. The two
 * searches walk the tables through Count and Entry and stop at the first entry that settles them,
 * so the order of the rows decides both an entry's position in its group and which of several
 * matches wins. A catalogue has to be filled before it is searched, since an empty one answers -1
 * to every search.
 */
#include "app/filter_catalogue.h"

#include "language/text_ids.h"

// Writes into the arrays in place, so entries stored earlier stay where they are and a reference
// handed out by Entry survives later calls. The caller gets no sign of a dropped entry other than
// an unchanged Count.
void CFilterCatalogue::Add(int category, int group, const s_FilterCatalogueEntry& entry) {
  // Has to come before the indexing: the casts below would turn a negative category or group into
  // a huge size_t, and operator[] of std::array is not required to check its range.
  if (category < 0 || category >= kCategories || group < 0 || group >= kGroups) return;
  // Taken by reference, so that the increment in the last line of the method reaches the stored
  // count.
  int32_t& count = counts_[static_cast<size_t>(category)][static_cast<size_t>(group)];
  // A full group holds positions 0 to 49 with a count of 50; the 51st entry stops here and the
  // count stays at 50.
  if (count >= kEntries) return;
  // The old count is the free position and the increment follows: the first entry of a group goes
  // to position 0 and leaves a count of 1.
  entries_[static_cast<size_t>(category)][static_cast<size_t>(group)][static_cast<size_t>(count++)] = entry;
}

// Answering 0 for a pair outside the tables lets callers loop up to Count without checking the
// pair first, and Entry relies on it for its own range check.
int32_t CFilterCatalogue::Count(int category, int group) const {
  if (category < 0 || category >= kCategories || group < 0 || group >= kGroups) return 0;
  return counts_[static_cast<size_t>(category)][static_cast<size_t>(group)];
}

// The reference points into the catalogue itself, so it must not outlive it. A position outside
// the group gives a shared blank entry instead of failing.
const s_FilterCatalogueEntry& CFilterCatalogue::Entry(int category, int group, int position) const {
  // Static, so the returned reference stays valid after the call. Its fields are all 0, and 0 is
  // also an icon index used by real rows, so a caller should compare the position with Count
  // rather than try to recognise the blank entry.
  static const s_FilterCatalogueEntry kNone;
  // This also covers a bad category or group: Count is 0 for those, so no position from 0 upwards
  // passes and the indexing below is never reached.
  if (position < 0 || position >= Count(category, group)) return kNone;
  return entries_[static_cast<size_t>(category)][static_cast<size_t>(group)][static_cast<size_t>(position)];
}

// Looks at the entries in the order category, group, position and ends at the first caption that
// matches, even when that entry is disabled; an enabled entry with the same caption further on is
// not tried.
int32_t CFilterCatalogue::FindFilterByCaptionId(int32_t captionTextId, int32_t& category) const {
  // These limits are narrower than the tables, which run to category 9 and group 19. An entry
  // stored in category 8 or in group 15 can be read with Entry and is seen by IconIndexOf, but is
  // not found here.
  for (int c = 0; c <= 7; ++c) {
    for (int g = 0; g <= 14; ++g) {
      for (int p = 0; p < Count(c, g); ++p) {
        const s_FilterCatalogueEntry& entry = Entry(c, g, p);
        // Both sides are cut to 16 bits, so an id that carries something in its upper half still
        // matches: 65714, which is 65536 + 178, is taken as 178.
        if (static_cast<int16_t>(entry.CaptionTextId) != static_cast<int16_t>(captionTextId)) continue;
        // Written before the enabled flag is tested, so a disabled match returns -1 with the
        // category already changed. Callers have to judge success by the return value, not by the
        // category.
        category = c;
        return entry.Enabled != 0 ? entry.FilterId : -1;
      }
    }
  }
  return -1;
}

// Unlike the caption search this one covers the full tables and ignores the enabled flag, so a
// disabled filter still yields its icon.
int32_t CFilterCatalogue::IconIndexOf(int32_t filterId) const {
  for (int c = 0; c < kCategories; ++c) {
    for (int g = 0; g < kGroups; ++g) {
      for (int p = 0; p < Count(c, g); ++p) {
        const s_FilterCatalogueEntry& entry = Entry(c, g, p);
        // An entry with a negative icon index does not end the search, because the same filter may
        // stand again further on with an icon. Index 0 counts as an icon: filter 27 gives 0.
        if (entry.FilterId == filterId && entry.IconIndex >= 0) return entry.IconIndex;
      }
    }
  }
  return -1;
}

namespace {

// One line of the constant table: where an entry goes and what it holds. The position is not
// stored, as it follows from the order of the rows that share a category and group.
struct s_CatalogueRow {
  int category, group;
  // Filled by position in the braces, so changing the order of the fields in
  // s_FilterCatalogueEntry would silently give the rows other meanings; all four are int32_t and
  // the compiler would not object.
  s_FilterCatalogueEntry entry;
};

// Category, group, then caption text id, filter id, icon index and enabled flag.
constexpr s_CatalogueRow kCatalogue[] = {
    {0, 0, {LANG_FILTERNAME_GAMMA, 27, 0, 1}},  // CFilter_Gamma32
    {0, 0, {LANG_FILTERNAME_BRIGHTNESSCONTRAST, 28, 1, 1}},  // CFilter_LuminositaContrasto32
    {0, 0, {LANG_FILTERNAME_AUTOCONTRAST, 29, 2, 1}},  // CFilter_AutoContrast32
    {0, 1, {LANG_FILTERNAME_HUESATURATION, 30, 3, 1}},  // CFilter_HueSaturation32
    {0, 1, {LANG_FILTERNAME_RGB, 25, 4, 1}},  // CFilter_AdjustRGB32
    {0, 1, {LANG_FILTERNAME_IMPROVECOLOR, 26, 5, 1}},  // CFilter_RavvivaColori32
    {0, 1, {LANG_FILTERNAME_TEMPERATURE, 61, 91, 1}},  // CFilter_Temperature32
    {0, 2, {LANG_FILTERNAME_BLUR, 614, 6, 1}},  // CFilter_GaussianSimple32
    {0, 2, {LANG_FILTERNAME_UNSHARPEN, 706, 7, 1}},  // CFilter_FotografiaUnSharpen32
    {0, 2, {LANG_FILTERNAME_SHARP, 400, 9, 1}},  // CFilter_Sharpen32
    {0, 2, {LANG_FILTERNAME_SHARPEN, 401, 8, 1}},  // CFilter_Sharp32
    {0, 3, {LANG_FILTERNAME_IMPROVEPHOTO, 703, 10, 1}},  // CFilter_FotografiaMigliora32
    {0, 3, {LANG_FILTERNAME_IMPROVESKIN, 710, 11, 1}},  // CFilter_FotografiaSkin32
    {0, 3, {LANG_FILTERNAME_REDEYEREMOVE, 17, 12, 1}},  // CFilter_RedEyeRemove32
    {0, 4, {LANG_FILTERNAME_PHOTOREPAIR, 705, 13, 1}},  // CFilter_FotografiaRepair32
    {0, 4, {LANG_FILTERNAME_PHOTOCLEAN, 605, 14, 1}},  // CFilter_Nagao32
    {0, 4, {LANG_FILTERNAME_ANTIDITHERING, 730, 15, 1}},  // CFilter_FotografiaDeRetinatura32
    {1, 0, {LANG_FILTERNAME_OLDPHOTO, 700, 16, 1}},  // CFilter_FotografiaAntica32
    {1, 0, {LANG_FILTERNAME_DUSTANDSCRATCHPHOTO, 701, 17, 1}},  // CFilter_FotografiaRovinata32
    {1, 0, {LANG_FILTERNAME_BURNINGPHOTO, 702, 18, 1}},  // CFilter_FotografiaBruciata32
    {1, 0, {LANG_FILTERNAME_OLDPHOTOFAST, 721, 66, 1}},  // CFilter_FotografiaAntica32Fast
    {1, 1, {LANG_FILTERNAME_NEGATIVE, 19, 19, 1}},  // CFilter_Negative32
    {1, 1, {LANG_FILTERNAME_SOLARIZE, 20, 20, 1}},  // CFilter_Solarize32
    {1, 1, {LANG_FILTERNAME_POSTERIZE, 106, 21, 1}},  // CFilter_Posterize32
    {1, 1, {LANG_FILTERNAME_NIGHT, 10, 22, 1}},  // CFilter_Notte32
    {1, 1, {LANG_FILTERNAME_ICE, 12, 23, 1}},  // CFilter_Ice32
    {1, 1, {LANG_FILTERNAME_WATER, 13, 24, 1}},  // CFilter_Acqua32
    {1, 1, {LANG_FILTERNAME_AFRICA, 14, 25, 1}},  // CFilter_Africa32
    {1, 1, {LANG_FILTERNAME_STRANGE, 15, 26, 1}},  // CFilter_Strange32
    {1, 1, {LANG_FILTERNAME_PSICHE, 11, 27, 1}},  // CFilter_Psiche32
    {1, 1, {LANG_FILTERNAME_PSICHE2, 21, 28, 1}},  // CFilter_Psiche232
    {1, 1, {LANG_FILTERNAME_PSICHE3, 22, 29, 1}},  // CFilter_Psiche332
    {1, 2, {LANG_FILTERNAME_COMICS, 104, 30, 1}},  // CFilter_Comics32
    {1, 2, {LANG_FILTERNAME_CHINA, 107, 31, 1}},  // CFilter_China32
    {1, 2, {LANG_FILTERNAME_CHINASCREENTONE, 108, 32, 1}},  // CFilter_ChinaRetino32
    {1, 2, {LANG_FILTERNAME_HALFTONE, 502, 33, 1}},  // CFilter_Halftone32
    {1, 2, {LANG_FILTERNAME_DRAWBW, 101, 34, 1}},  // CFilter_DisegnoBW32
    {1, 2, {LANG_FILTERNAME_PENCILSTROKE, 103, 35, 1}},  // CFilter_Matita32
    {1, 2, {LANG_FILTERNAME_SOFTPENCIL, 138, 36, 1}},  // CFilter_DisegnoMatitaSoft32
    {1, 2, {LANG_FILTERNAME_CHARCOAL, 118, 37, 1}},  // CFilter_Carboncino32
    {1, 2, {LANG_FILTERNAME_CHALK, 120, 38, 1}},  // CFilter_Gesso2Lavagna32
    {1, 2, {LANG_FILTERNAME_PENCIL, 119, 39, 1}},  // CFilter_DisegnoMatita32
    {1, 3, {LANG_FILTERNAME_ERODE, 105, 40, 1}},  // CFilter_Erode32
    {1, 3, {LANG_FILTERNAME_COMICSBORDER, 113, 41, 1}},  // CFilter_ComicsBorder32
    {1, 3, {LANG_FILTERNAME_CHINABORDER, 114, 42, 1}},  // CFilter_ChinaBorder32
    {1, 3, {LANG_FILTERNAME_FELTTIPPEN, 116, 43, 1}},  // CFilter_Pennarello32
    {1, 3, {LANG_FILTERNAME_COLOREDCHARCOAL, 122, 44, 1}},  // CFilter_CarboncinoColorato32
    {1, 4, {LANG_FILTERNAME_WATERCOLORPENCIL, 109, 45, 1}},  // CFilter_AcquarelloMatita32
    {1, 4, {LANG_FILTERNAME_WATERCOLOR, 121, 46, 1}},  // CFilter_Acquarello32
    {1, 4, {LANG_FILTERNAME_SPONGE, 110, 47, 1}},  // CFilter_Tampone32
    {1, 4, {LANG_FILTERNAME_POINTILLINISME, 125, 48, 1}},  // CFilter_GoccieColore32
    {1, 5, {LANG_FILTERNAME_OILPASTEL, 102, 49, 1}},  // CFilter_Olio32
    {1, 5, {LANG_FILTERNAME_OILBRUSHESEFFECT, 124, 50, 1}},  // CFilter_PennellateOlio32
    {1, 5, {LANG_FILTERNAME_STROKEEFFECT, 123, 51, 1}},  // CFilter_Pennellate32
    {1, 5, {LANG_FILTERNAME_RUNNYWETBRISTLE, 112, 52, 1}},  // CFilter_TemperaColata32
    {1, 5, {LANG_FILTERNAME_GLASSEFFECT, 117, 53, 1}},  // CFilter_DisegnoVetro32
    {1, 6, {LANG_FILTERNAME_SPARKLY, 900, 54, 1}},  // CFilter_Brillantini32
    {1, 6, {LANG_FILTERNAME_WATERDROP, 901, 55, 1}},  // CFilter_Goccia32
    {1, 6, {LANG_FILTERNAME_CANVAS, 500, 56, 1}},  // CFilter_Tela32
    {1, 6, {LANG_FILTERNAME_MOSAIC, 501, 57, 1}},  // CFilter_Mosaico32
    {1, 6, {LANG_FILTERNAME_EMBOSS, 300, 58, 1}},  // CFilter_Emboss32
    {1, 6, {LANG_FILTERNAME_SNOW, 301, 59, 1}},  // CFilter_Snow32
    {1, 6, {LANG_FILTERNAME_GLOW, 902, 60, 1}},  // CFilter_Glow32
    {1, 7, {LANG_FILTERNAME_WAVE, 200, 61, 1}},  // CFilter_Wave32
    {1, 7, {LANG_FILTERNAME_BATH, 201, 62, 1}},  // CFilter_Bath32
    {1, 7, {LANG_FILTERNAME_CILYNDER, 204, 63, 1}},  // CFilter_Cylinder32
    {1, 7, {LANG_FILTERNAME_FISHEYE, 202, 64, 1}},  // CFilter_FishEye32
    {1, 7, {LANG_FILTERNAME_CARICATURE, 203, 65, 1}},  // CFilter_Caricature32
    {2, 0, {LANG_FILTERNAME_PHOTOPLASTIC_PRO, 711, 87, 1}},  // CFilter_FotografiaPlastica32
    {2, 1, {LANG_FILTERNAME_PASTELCOLORS_PRO, 23, 82, 1}},  // CFilter_ColoriPastello32
    {2, 1, {LANG_FILTERNAME_MARKERCOLORS_PRO, 24, 83, 1}},  // CFilter_ColoriPennarello32
    {2, 1, {LANG_FILTERNAME_PASTELCOLORSFAST_PRO, 59, 88, 1}},  // CFilter_ColoriPastelloFast32
    {2, 1, {LANG_FILTERNAME_MARKERCOLORSFAST_PRO, 60, 89, 1}},  // CFilter_ColoriPennarelloFast32
    {2, 2, {LANG_FILTERNAME_CHINA_PRO, 133, 71, 1}},  // CFilter_China32_2008
    {2, 2, {LANG_FILTERNAME_PENCIL_PRO, 129, 72, 1}},  // CFilter_Matita32_2008
    {2, 2, {LANG_FILTERNAME_CHARCOAL_PRO, 170, 76, 1}},  // CFilter_Carboncino32_2009
    {2, 2, {LANG_FILTERNAME_SKETCH_PRO, 127, 86, 1}},  // CFilter_Schizzo32_2008
    {2, 3, {LANG_FILTERNAME_TOON_PRO, 144, 68, 1}},  // CFilter_Toon32
    {2, 3, {LANG_FILTERNAME_SCRETCHEDCHALK_PRO, 131, 69, 1}},  // CFilter_GessoGraffiato32_2008
    {2, 3, {LANG_FILTERNAME_COLOREDPENCIL_PRO, 130, 73, 1}},  // CFilter_MatitaColorata32_2008
    {2, 3, {LANG_FILTERNAME_WAXCREYON_PRO, 132, 74, 1}},  // CFilter_PennarelloCera32_2008
    {2, 4, {LANG_FILTERNAME_MARKERBLACK_PRO, 134, 67, 1}},  // CFilter_MarkerBlack32_2008
    {2, 4, {LANG_FILTERNAME_MARKERCOLOR_PRO, 135, 70, 1}},  // CFilter_MarkerColor32_2008
    {2, 4, {LANG_FILTERNAME_GRAYWATERCOLOR_PRO, 140, 75, 1}},  // CFilter_AcquarelloGrigio32_2008
    {2, 6, {LANG_FILTERNAME_POPART_PRO, 32, 84, 1}},  // CFilter_PopArt32
    {2, 6, {LANG_FILTERNAME_POPART2_PRO, 40, 85, 1}},  // CFilter_PopArt232
    {2, 6, {LANG_FILTERNAME_RAINDROP_PRO, 210, 78, 1}},  // CFilter_RainDrop32
    {2, 6, {LANG_FILTERNAME_SPARKLYSTAR_PRO, 904, 79, 1}},  // CFilter_BrillantiniStarDust32
    {2, 6, {LANG_FILTERNAME_SUPERNOVA_PRO, 908, 80, 1}},  // CFilter_SuperNova32
    {2, 6, {LANG_FILTERNAME_BUBBLE_PRO, 906, 81, 1}},  // CFilter_Bolle32
    {2, 7, {LANG_FILTERNAME_CIRCULARWAVE_PRO, 208, 77, 1}},  // CFilter_CircularWave32
    {3, 0, {LANG_FILTERNAME_GRAYSCALELEVEL, 46, 0, 1}},  // CFilter_GrayScaleLevel32
    {3, 0, {LANG_FILTERNAME_GRAYSCALEBEZIER, 52, 0, 1}},  // CFilter_GrayScaleBezier32
    {3, 0, {LANG_FILTERNAME_GAMMASELECTIVE, 47, 0, 1}},  // CFilter_GammaSelective32
    {3, 0, {LANG_FILTERNAME_GAMMASELECTIVEBEZIER, 54, 0, 1}},  // CFilter_GammaBezier32
    {3, 0, {LANG_FILTERNAME_BRIGHTNESSSELECTIVE, 48, 0, 1}},  // CFilter_LuminositaSelective32
    {3, 0, {LANG_FILTERNAME_BRIGHTNESSPERCETTIVE, 56, 0, 1}},  // CFilter_LuminositaHSLSelective32
    {3, 0, {LANG_FILTERNAME_BRIGHTNESSPERCETTIVEBEZIER, 57, 0, 1}},  // CFilter_LuminositaHSLBezier32
    {3, 0, {LANG_FILTERNAME_WHITEBALANCESELECTIVE, 50, 0, 1}},  // CFilter_WhiteBalanceSelective32
    {3, 0, {LANG_FILTERNAME_CHANGECOLOR, 51, 0, 1}},  // CFilter_ChangeHueSelective32
    {4, 0, {LANG_FILTERNAME_GRAYSCALEPERCETTIVE, 55, 0, 1}},  // CFilter_GrayScalePercettive32
    {4, 0, {LANG_FILTERNAME_GRAYSCALEPERCETTIVEBEZIER, 58, 0, 1}},  // CFilter_GrayScalePercettiveBezier32
    {4, 0, {LANG_FILTERNAME_IMPROVECOLORSELECTIVE, 49, 0, 1}},  // CFilter_RavvivaColoriSelective32
    {4, 0, {LANG_FILTERNAME_IMPROVECOLORSELECTIVEBEZIER, 53, 0, 1}},  // CFilter_RavvivaColoriBezier32
    {5, 0, {LANG_FILTERNAME_MORVEK, 753, 0, 1}},  // CFilter_FotografiaAdMorvek32
    {5, 0, {LANG_FILTERNAME_MORVEKBEZIER, 770, 0, 1}},  // CFilter_FotografiaAdMorvekBezier32
    {5, 0, {LANG_FILTERNAME_STRANGELENS, 613, 0, 1}},  // CFilter_LensBaby32
    {5, 0, {LANG_FILTERNAME_BESTSKIN, 750, 0, 1}},  // CFilter_FotografiaAdSkin32
    {5, 0, {LANG_FILTERNAME_SKINMODEL, 751, 0, 1}},  // CFilter_FotografiaAdSkinModel32
    {5, 0, {LANG_FILTERNAME_WRINKLESREMOVER, 752, 0, 1}},  // CFilter_FotografiaAdWrinkelsRemover32
    {5, 0, {LANG_FILTERNAME_VIGNETTING, 755, 0, 1}},  // CFilter_FotografiaVignetting32
    {5, 0, {LANG_FILTERNAME_NOISEKILLER, 754, 0, 1}},  // CFilter_FotografiaAdRiparaScatto32
    {5, 0, {LANG_FILTERNAME_BLURLENS, 615, 0, 1}},  // CFilter_GaussianLens32
    {5, 0, {LANG_FILTERNAME_BLURLENSBEZIER, 616, 0, 1}},  // CFilter_GaussianLensBezier32
    {5, 0, {LANG_FILTERNAME_CARTOON, 137, 0, 1}},  // CFilter_Cartoon32
};

}  // namespace

// Appends without clearing, so it is meant for an empty catalogue. Category 1, group 1 has 11
// rows: a second call would raise its count to 22, and a fifth would stop at the limit of 50.
void FillFilterCatalogue(CFilterCatalogue& catalogue) {
  // Rows of one group must keep their relative order to keep their positions, while rows of
  // different groups may be interleaved freely without changing Count or Entry. Category 2 has no
  // row for group 5, so that group simply counts 0.
  for (const s_CatalogueRow& row : kCatalogue) catalogue.Add(row.category, row.group, row.entry);
}
