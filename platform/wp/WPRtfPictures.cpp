// The RTF reader's handlers of pictures and the shapes that hold them.
#include "WPRtfReaderImpl.h"

namespace wprtf {

void TRtfReader::PictureBegin(int32_t, bool, int32_t)
{
    if (St().Dest != TDest::Text || Depth == 0) {
        if (Depth > 0)
            SkipGroup();
        return;
    }
    St().Dest = TDest::Picture;
    Pictures.push_back(TPicture());
    Pictures.back().Depth = Depth;
    if (St().ShapePicture) {
        Pictures.back().ShapeW = std::clamp(Shape.Right - Shape.Left, 0, MaxShapeTwips);
        Pictures.back().ShapeH = std::clamp(Shape.Bottom - Shape.Top, 0, MaxShapeTwips);
        Pictures.back().Floating = true;
        ShapeText = true; // the shape's result is the same picture again
    }
}

// 1 PNG, 2 JPEG, 0 a format we do not keep
void TRtfReader::PictureType(int32_t type, bool, int32_t)
{
    if (!Pictures.empty())
        Pictures.back().Type = type == 1 ? "PNG" : type == 2 ? "JPEG" : "";
}

void TRtfReader::ObjectInfoBegin(int32_t, bool, int32_t)
{
    if (St().Dest == TDest::Picture && !Pictures.empty()) {
        Pictures.back().HasInfo = true;
        BeginCollect(TDest::ObjectInfo);
    }
}

void TRtfReader::ObjectTag(int32_t, bool, int32_t param)
{
    if (!Pictures.empty())
        Pictures.back().Obj.Tag = static_cast<uint32_t>(std::max(0, param));
}

void TRtfReader::ObjectWriteMode(int32_t, bool, int32_t param)
{
    if (!Pictures.empty())
        Pictures.back().Obj.WriteMode = Byte(param);
}

// \shpinst, \shptxt: whether the shape brought its own text
void TRtfReader::ShapeTextFollows(int32_t yes, bool, int32_t)
{
    ShapeText = yes != 0;
}

void TRtfReader::ShapeResult(int32_t, bool, int32_t)
{
    if (ShapeText && Depth > 0)
        SkipGroup(); // the frame's text was read from the shape itself
}

// \shp: a new shape, its rectangle not yet known
void TRtfReader::ShapeBegin(int32_t, bool, int32_t)
{
    Shape = TShapeRect();
    ShapeObject = 0;
}

// The shape's place and wrapping on its picture: Word's \shpwr 1 top and bottom, 2, 4 and 5
// around (square, tight, through), 3 none; in front of the text unless \shpfblwtxt.
void TRtfReader::PlaceFloating(TWPObject &o) const
{
    o.Floating = true;
    o.OffsetX = Shape.Left;
    o.OffsetY = Shape.Top;
    o.FromX = static_cast<uint8_t>(std::clamp(Shape.FromX, 0, 2));
    o.FromY = static_cast<uint8_t>(std::clamp(Shape.FromY, 0, 2));
    o.Wrap = Shape.Wrap == 1   ? TWPWrap::TopBottom
             : Shape.Wrap == 3 ? (Shape.Behind ? TWPWrap::Behind : TWPWrap::None)
                               : TWPWrap::Around;
}

// {\sp{\sn name}{\sv value}}: of the shape's properties only its picture ("pib") is read,
// the rest is passed over
void TRtfReader::ShapeProperty(int32_t, bool, int32_t)
{
    if (Depth == 0)
        return;
    const char *q = P;
    auto spaces = [&] {
        while (q < End && (*q == ' ' || *q == '\r' || *q == '\n'))
            ++q;
    };
    auto take = [&](std::string_view w) {
        if (static_cast<size_t>(End - q) < w.size() || std::memcmp(q, w.data(), w.size()) != 0)
            return false;
        q += w.size();
        return true;
    };
    spaces();
    if (St().Dest == TDest::Text && take("{\\sn")) {
        spaces();
        if (take("pib")) {
            spaces();
            if (take("}")) {
                P = q;
                St().ShapePicture = true;
                return;
            }
        }
        // where the offset counts from when \shpbxignore, \shpbyignore say so: margin,
        // page, column or paragraph, character or line
        const bool horizontal = take("posrelh");
        if (horizontal || take("posrelv")) {
            int value = -1;
            spaces();
            if (take("}")) {
                spaces();
                if (take("{\\sv")) {
                    spaces();
                    if (q < End && *q >= '0' && *q <= '3')
                        value = *q - '0';
                }
            }
            int32_t &from = horizontal ? Shape.FromX : Shape.FromY;
            if (from < 0 && value >= 0) {
                static constexpr int32_t kFrom[] = {1, 2, 0, 0};
                from = kFrom[value];
                if (auto it = Doc.Objects.find(ShapeObject); it != Doc.Objects.end())
                    PlaceFloating(it->second);
            }
        }
    }
    SkipGroup();
}

void TRtfReader::ShapePictureBegin(int32_t, bool, int32_t)
{
    ShapePictRead = true;
}

// {\nonshppict}: the same picture for older readers, read only where no {\*\shppict} came
void TRtfReader::NonShapePicture(int32_t, bool, int32_t)
{
    if (ShapePictRead && Depth > 0)
        SkipGroup();
    ShapePictRead = false;
}

void TRtfReader::EndPicture()
{
    TPicture pic = std::move(Pictures.back());
    Pictures.pop_back();
    const bool usable = !pic.TooBig && (pic.Type == "PNG" || pic.Type == "JPEG") && !pic.Data.empty();
    if (!usable && !pic.HasInfo)
        return;
    TWPObject &o = pic.Obj;
    if (usable) {
        o.Type = pic.Type;
        o.Data = std::move(pic.Data);
    }
    if (pic.Floating)
        PlaceFloating(o);
    // a floating picture stands where its shape is anchored, in the shape's size
    o.Width = pic.ShapeW > 0 ? pic.ShapeW : static_cast<int32_t>(int64_t(pic.WGoal) * pic.ScaleX / 100);
    o.Height = pic.ShapeH > 0 ? pic.ShapeH : static_cast<int32_t>(int64_t(pic.HGoal) * pic.ScaleY / 100);
    // our own pictures say their natural size, also when it is none
    o.ContentsWidth = pic.Cw || pic.HasInfo ? pic.Cw : pic.WGoal;
    o.ContentsHeight = pic.Ch || pic.HasInfo ? pic.Ch : pic.HGoal;
    TWPCharAttr a = St().Attr;
    a.Style |= afsIsObject;
    if (pic.Wanted != 0 && !Doc.Objects.count(pic.Wanted)) {
        a.Ref = pic.Wanted;
        Doc.Objects[a.Ref] = std::move(o);
    } else {
        a.Ref = Doc.AddObject(std::move(o));
    }
    if (pic.Floating)
        ShapeObject = a.Ref;
    PutChar(WPObjectChar, a);
}

}  // namespace wprtf
