/*
 * Keeps the page layouts in one constant table and answers questions about what happens to a
 * picture put into one of them. A sheet's kind leads through PhotoLayoutOfKind to its entry, whose
 * flags then steer the storing: PhotoJpegQuality reads its quality flag, while NormalisedFormat
 * takes just a pixel format and does not look at the Normalise flag. The table is the only shared
 * state and is never changed after it is built.
 */
#include "PhotoLayouts.h"

#include "QXFiles.h"

const std::vector<TPhotoLayout> &PhotoLayouts()
{
    // Built on the first call and kept until the program ends, so references and pointers into it
    // stay valid. Each slot lists its field names, then left, top, width and height in pixels,
    // then the limits in centimetres: kind 1 has its frame at (88, 26), 425 by 453 pixels, for at
    // most 17 by 26 cm. The kinds have gaps (no 4, and 30 follows 9), so a kind is not an index.
    static const std::vector<TPhotoLayout> layouts = {
        {1, "TFFotoLayoutOneFrame", true, false, false, {{"Soubor1", "Popis1", 88, 26, 425, 453, 17, 26}}},
        {2,
         "TFFotoLayoutTwoFrame",
         true,
         false,
         false,
         {{"Soubor1", "Popis1", 136, 26, 350, 220, 15, 11}, {"Soubor2", "Popis2", 136, 270, 350, 220, 15, 11}}},
        {3,
         "TFFotoLayoutThreeFrame",
         true,
         false,
         false,
         {{"Soubor1", "Popis1", 104, 24, 400, 145, 10, 8},
          {"Soubor2", "Popis2", 104, 190, 400, 145, 10, 8},
          {"Soubor3", "Popis3", 104, 356, 400, 145, 10, 8}}},
        {5,
         "TFFotoLayoutThree3Frame",
         true,
         false,
         false,
         {{"Soubor1", "Popis1", 4, 24, 590, 273, 15, 11},
          {"Soubor2", "Popis2", 2, 318, 298, 175, 8, 11},
          {"Soubor3", "Popis3", 302, 318, 298, 175, 8, 11}}},
        {6,
         "TFFotoLayoutFourFrame",
         true,
         false,
         false,
         {{"Soubor1", "Popis1", 2, 24, 295, 225, 8, 11},
          {"Soubor2", "Popis2", 302, 24, 295, 225, 8, 11},
          {"Soubor3", "Popis3", 2, 268, 295, 225, 8, 11},
          {"Soubor4", "Popis4", 302, 268, 295, 225, 8, 11}}},
        {7,
         "TFFotoLayoutFiveFrame",
         false,
         false,
         false,
         {{"Soubor1", "Popis1", 6, 24, 590, 188, 15, 11},
          {"Soubor2", "Popis2", -2, 232, 298, 122, 6, 5},
          {"Soubor3", "Popis3", 298, 232, 298, 122, 6, 5},
          {"Soubor4", "Popis4", -2, 376, 298, 122, 6, 5},
          {"Soubor5", "Popis5", 298, 376, 298, 122, 6, 5}}},
        {8,
         "TFFotoLayoutSixFrame",
         true,
         false,
         false,
         {{"Soubor1", "Popis1", 0, 24, 300, 145, 8, 8},
          {"Soubor2", "Popis2", 300, 24, 300, 145, 8, 8},
          {"Soubor3", "Popis3", 0, 188, 300, 145, 8, 8},
          {"Soubor4", "Popis4", 300, 188, 300, 145, 8, 8},
          {"Soubor5", "Popis5", 0, 352, 300, 145, 8, 8},
          {"Soubor6", "Popis6", 300, 352, 300, 145, 8, 8}}},
        {9,
         "TFFotoLayoutEightFrame",
         true,
         true,
         true,
         {{"Soubor1", "Popis1", 2, 26, 220, 122, 6, 5},
          {"Soubor2", "Popis2", 224, 26, 220, 122, 6, 5},
          {"Soubor3", "Popis3", 2, 168, 220, 122, 6, 5},
          {"Soubor4", "Popis4", 224, 168, 220, 122, 6, 5},
          {"Soubor5", "Popis5", 2, 310, 220, 122, 6, 5},
          {"Soubor6", "Popis6", 224, 310, 220, 122, 6, 5},
          {"Soubor7", "Popis7", 2, 452, 220, 122, 6, 5},
          {"Soubor8", "Popis8", 224, 452, 220, 122, 6, 5}}},
        {30, "TFFotoLayoutTextFrame", true, false, false, {{"Soubor1", "Popis1", 10, 26, 585, 467, 17, 26}}},
    };
    return layouts;
}

const TPhotoLayout *PhotoLayoutOfKind(int32_t kind)
{
    // The loop variable must stay a reference: the address returned has to be that of the table's
    // entry, not of a copy that dies here.
    for (const TPhotoLayout &layout : PhotoLayouts())
        if (layout.Kind == kind)
            return &layout;
    return nullptr;
}

int32_t PhotoJpegQuality(const TPhotoLayout &layout, int32_t optionsQuality)
{
    return layout.OwnQuality80 ? 80 : optionsQuality;
}

TPixelFormat NormalisedFormat(TPixelFormat format)
{
    // Depth is only raised; formats not listed, 256 greys and true colour among them, come back
    // unchanged.
    switch (format) {
    case ifBlackWhite:
    case ifGray16:
        return ifGray256;
    case ifColor16:
    case ifColor256:
        return ifTrueColor;
    default:
        return format;
    }
}

TQXString PhotoJpegName(const TQXString &name)
{
    TQXString result = TrimNameExtension(name);
    result += ".jpg";
    return result;
}
