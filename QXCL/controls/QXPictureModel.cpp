/*
 * Holds the calculations and shared data behind picture and shape controls, without drawing
 * anything itself. The size and name functions work on their arguments alone, and
 * TreeNodesFromTable turns a flat table with group marks into nested nodes. TQXShapeGroups is the
 * part with lasting state: it keeps one look per group and passes changes on to the registered
 * shapes through their Apply callbacks.
 */
#include "QXPictureModel.h"

#include "QXDefs.h"
#include "QXFiles.h"

#include <algorithm>
#include <cmath>
#include <string>

bool FitPicture(int32_t pictureWidth, int32_t pictureHeight, int32_t w, int32_t h, int32_t b, TQXPictureRect &view)
{
    if (pictureWidth <= 0 || pictureHeight <= 0 || w <= 0 || h <= 0)
        return false;
    const double rw = static_cast<double>(pictureWidth) / w;
    const double rh = static_cast<double>(pictureHeight) / h;
    // The larger ratio names the side that limits the scale, and the other side is centred. A 400
    // x 200 picture in 100 x 100 has ratios 4 and 2, so it becomes 100 x 50 and moves down by 25.
    // Smaller pictures are enlarged the same way.
    if (rw > rh) {
        view.Width = w;
        view.Left = b + 25;
        view.Height = static_cast<int32_t>(pictureHeight / rw);
        view.Top = b + 3 + (h - view.Height) / 2;
    } else {
        view.Height = h;
        view.Top = b + 3;
        view.Width = static_cast<int32_t>(pictureWidth / rh);
        view.Left = b + 25 + (w - view.Width) / 2;
    }
    return true;
}

int32_t PictureAreaWidth(int32_t panelWidth, int32_t bevelWidth, int32_t borderWidth)
{
    // A small panel can make this zero or negative, which FitPicture refuses.
    return panelWidth - 2 * bevelWidth - 2 * borderWidth - 28;
}

int32_t PictureAreaHeight(int32_t panelHeight, int32_t bevelWidth, int32_t borderWidth)
{
    return panelHeight - 2 * (bevelWidth + borderWidth + 3);
}

void ShrinkToPhysicalSize(int32_t width, int32_t height, int32_t widthCm, int32_t heightCm, int32_t dpi,
                          int32_t &newWidth, int32_t &newHeight)
{
    newWidth = width;
    newHeight = height;
    if (widthCm <= 0 || heightCm <= 0 || dpi <= 0 || width <= 0 || height <= 0)
        return;
    const int32_t targetWidth = static_cast<int32_t>(widthCm * dpi / 2.54);
    const int32_t targetHeight = static_cast<int32_t>(heightCm * dpi / 2.54);
    if (width < targetWidth && height < targetHeight)
        return;
    // The larger factor serves both sides, which keeps the proportions: 2000 x 1000 with a target
    // of 1000 x 1000 gives 2, so 1000 x 500. A factor of 1 or less changes nothing, so pictures
    // are never enlarged.
    const double f = std::max(static_cast<double>(width) / targetWidth, static_cast<double>(height) / targetHeight);
    if (f <= 1)
        return;
    newWidth = std::max(1, static_cast<int32_t>(width / f));
    newHeight = std::max(1, static_cast<int32_t>(height / f));
}

int32_t PictureFrameCount(int32_t width, int32_t height)
{
    // One hundredth of the longer side, rounded, but at least 1: 260 gives 3 and 640 gives 6.
    return std::max(1, static_cast<int32_t>(0.01 * std::max(width, height) + 0.5));
}

// Judges by the extension alone, in either case; the file is not opened.
ePictureFormat PictureFormatOfName(const TQXString &name)
{
    TQXString extension = GetNameExtension(name);
    extension.ToLower();
    const std::string e = extension.ToCharPtr();
    if (e == "jpg" || e == "jpeg")
        return pfJpeg;
    if (e == "png")
        return pfPng;
    if (e == "tif" || e == "tiff")
        return pfTiff;
    if (e == "bmp")
        return pfBmp;
    if (e == "gif")
        return pfGif;
    return pfUnknown;
}

TQXString PictureStoredName(const TQXString &name)
{
    // A stored name may carry a path from another machine: keep its last part only.
    std::string base = name.ToCharPtr();
    // Both separators are searched on every platform, so a Windows path is cut on other systems
    // too.
    const std::size_t slash = base.find_last_of("\\/");
    if (slash != std::string::npos)
        base = base.substr(slash + 1);
    return SafeBaseName(TQXString(base.c_str()));
}

TQXString PictureTempName(const TQXString &storedName, uint32_t instance)
{
    // The number in front keeps equal stored names of different instances apart.
    TQXString result(std::to_string(instance).c_str());
    result += PictureStoredName(storedName);
    return result;
}

namespace
{

// Fills nodes from the cursor until a group end or the table end; returns on that entry.
void Fill(const SelItem *&cursor, std::vector<std::unique_ptr<TQXTreeNodeData>> &nodes)
{
    // The cursor is shared with the recursive calls, so a nested group advances it for its caller
    // too. The table has to end with SEL_TABLE_END, as nothing else bounds the loop.
    while (cursor->id != SEL_GROUP_END && cursor->id != SEL_TABLE_END) {
        auto node = std::make_unique<TQXTreeNodeData>();
        node->Text = cursor->text ? cursor->text : "";
        if (cursor->id == SEL_GROUP_BEGIN) {
            node->Data = reinterpret_cast<intptr_t>(cursor->data);
            ++cursor;
            Fill(cursor, node->Children);
            // A table end inside an open group is not skipped, so that the outer levels stop on it
            // as well.
            if (cursor->id == SEL_GROUP_END)
                ++cursor;
        } else {
            node->Data = cursor->id;
            ++cursor;
        }
        nodes.push_back(std::move(node));
    }
}

} // namespace

std::vector<std::unique_ptr<TQXTreeNodeData>> TreeNodesFromTable(const SelItem *table)
{
    std::vector<std::unique_ptr<TQXTreeNodeData>> nodes;
    if (table)
        Fill(table, nodes);
    return nodes;
}

TQXShapeGroups &TQXShapeGroups::Instance()
{
    static TQXShapeGroups groups;
    return groups;
}

// Only the pointer is kept, so a shape must be removed before it is destroyed, or a later Apply
// would follow a dangling pointer.
void TQXShapeGroups::Add(TMember *shape)
{
    FShapes.push_back(shape);
}

void TQXShapeGroups::Remove(TMember *shape)
{
    FShapes.erase(std::remove(FShapes.begin(), FShapes.end(), shape), FShapes.end());
}

// The shape takes on the group's look at once. With a group that is still negative after clamping,
// it keeps the look it has.
void TQXShapeGroups::SetGroup(TMember &shape, int32_t group)
{
    shape.Group = ClampGroup(group);
    if (shape.Group >= 0 && shape.Apply)
        shape.Apply(Look(shape.Group));
}

void TQXShapeGroups::Apply(int32_t group)
{
    for (TMember *shape : FShapes)
        if (shape->Group == group && shape->Apply)
            shape->Apply(Look(group));
}

void TQXShapeGroups::ChangePenColor(int32_t group, uint32_t color)
{
    if (group < 0)
        return;
    // The clamped number is used for both the look and Apply, because the members store their
    // group clamped too.
    group = ClampGroup(group);
    FLooks[group].PenColor = color;
    Apply(group);
}

void TQXShapeGroups::ChangePenStyle(int32_t group, uint8_t style)
{
    if (group < 0)
        return;
    group = ClampGroup(group);
    FLooks[group].PenStyle = style;
    Apply(group);
}

void TQXShapeGroups::ChangeBrushColor(int32_t group, uint32_t color)
{
    if (group < 0)
        return;
    group = ClampGroup(group);
    FLooks[group].BrushColor = color;
    Apply(group);
}

void TQXShapeGroups::ChangeBrushStyle(int32_t group, uint8_t style)
{
    if (group < 0)
        return;
    group = ClampGroup(group);
    FLooks[group].BrushStyle = style;
    Apply(group);
}

// Only the stored looks return to their defaults; the shapes keep their groups and are not
// repainted from here.
void TQXShapeGroups::Reset()
{
    for (TLook &look : FLooks)
        look = TLook();
}
