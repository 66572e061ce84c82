// The picture panel, the tree filled from a selection table and the shape groups without a
// display: fitting a picture into the panel, shrinking to a physical size, the frame width,
// which formats a stored picture may have, the nodes a table gives, and the ten colour groups.
#pragma once

#include "PictureLimits.h"
#include "QXString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct SelItem;

// ---- picture panel ------------------------------------------------------------------------

struct TQXPictureRect {
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
};
// The picture view fitted into an area of w by h; b = bevel width + border width. False
// (nothing to fit) when the picture or the area is empty.
bool FitPicture(int32_t pictureWidth, int32_t pictureHeight, int32_t w, int32_t h, int32_t b, TQXPictureRect &view);
// The area the picture may take inside a panel.
int32_t PictureAreaWidth(int32_t panelWidth, int32_t bevelWidth, int32_t borderWidth);
int32_t PictureAreaHeight(int32_t panelHeight, int32_t bevelWidth, int32_t borderWidth);
// The size a new picture is shrunk to for a physical size in centimetres at dpi; the
// picture's own size when it already fits (pictures are only ever made smaller).
void ShrinkToPhysicalSize(int32_t width, int32_t height, int32_t widthCm, int32_t heightCm, int32_t dpi,
                          int32_t &newWidth, int32_t &newHeight);
// Number of one-pixel black frames the border command draws.
int32_t PictureFrameCount(int32_t width, int32_t height);

enum ePictureFormat : uint8_t { pfUnknown, pfJpeg, pfPng, pfTiff, pfBmp, pfGif };
// The format a stored name's extension asks for (compared in lower case); pfUnknown is refused.
ePictureFormat PictureFormatOfName(const TQXString &name);
// The temporary file name of a stored picture: the base name of the stored name only, so a
// name from a document never reaches another folder.
TQXString PictureTempName(const TQXString &storedName, uint32_t instance);
// The name a picture is stored under: the last part of the given name, made safe.
TQXString PictureStoredName(const TQXString &name);

// ---- tree from a selection table --------------------------------------------------------

struct TQXTreeNodeData {
    TQXString Text;
    intptr_t Data = 0; // a group's data pointer, or an entry's id
    std::vector<std::unique_ptr<TQXTreeNodeData>> Children;
};
// The nodes of a table: groups become parents, entries leaves, in table order; a group end
// at the top level ends the filling. A group left open by the table end is closed there.
std::vector<std::unique_ptr<TQXTreeNodeData>> TreeNodesFromTable(const SelItem *table);

// ---- shape groups -----------------------------------------------------------------------

constexpr int32_t ShapeGroupCount = 10;
// The ten groups' pen and brush settings and the shapes that follow them. A group above 9 is
// 9; a negative one is no group.
class TQXShapeGroups
{
  public:
    struct TLook {
        uint32_t PenColor = 0;
        uint8_t PenStyle = 0;
        uint32_t BrushColor = 0;
        uint8_t BrushStyle = 0;
    };
    // A shape: its group and what it does with a new look.
    struct TMember {
        int32_t Group = -1;
        std::function<void(const TLook &)> Apply;
    };

    static TQXShapeGroups &Instance();
    static int32_t ClampGroup(int32_t group) { return group > 9 ? 9 : group; }
    const TLook &Look(int32_t group) const { return FLooks[static_cast<std::size_t>(ClampGroup(group))]; }

    void Add(TMember *shape);
    void Remove(TMember *shape);
    // Stores the group (clamped) and applies its look when it has one.
    void SetGroup(TMember &shape, int32_t group);
    void ChangePenColor(int32_t group, uint32_t color);
    void ChangePenStyle(int32_t group, uint8_t style);
    void ChangeBrushColor(int32_t group, uint32_t color);
    void ChangeBrushStyle(int32_t group, uint8_t style);
    const std::vector<TMember *> &Shapes() const { return FShapes; }
    // Every group back to black and solid (tests).
    void Reset();

  private:
    void Apply(int32_t group);
    TLook FLooks[ShapeGroupCount];
    std::vector<TMember *> FShapes;
};
