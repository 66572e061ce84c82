// Picture fitting, shrinking, frames and stored names; trees from selection tables; shape
// colour groups.
#include "QXPictureModel.h"

#include "QXDefs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// FitPicture scales by the smaller of the two area-to-picture ratios, so the picture keeps its
// proportions. For 400 by 100 in a 200 by 200 area, 200/400 = 0.5 wins over 200/100 and gives 200
// by 50.
TEST(QXPictureFitTest, WideAndTallPictures)
{
    TQXPictureRect view;
    // Wider than the area: full width, centred vertically.
    ASSERT_TRUE(FitPicture(400, 100, 200, 200, 2, view));
    EXPECT_EQ(view.Width, 200);
    EXPECT_EQ(view.Height, 50);
    EXPECT_EQ(view.Left, 27);
    // Half the unused height, (200 - 50) / 2 = 75, is added to the top offset of 5; the tall
    // picture below adds the same 75 to the left offset of 27.
    EXPECT_EQ(view.Top, 2 + 3 + 75);
    // Taller: full height, centred horizontally.
    ASSERT_TRUE(FitPicture(100, 400, 200, 200, 2, view));
    EXPECT_EQ(view.Height, 200);
    EXPECT_EQ(view.Width, 50);
    EXPECT_EQ(view.Left, 27 + 75);
    EXPECT_EQ(view.Top, 5);
    // A zero picture side or a zero area side has no usable ratio, so the result is false.
    EXPECT_FALSE(FitPicture(0, 100, 200, 200, 2, view));
    EXPECT_FALSE(FitPicture(100, 100, 0, 200, 2, view));
    EXPECT_EQ(PictureAreaWidth(300, 1, 1), 300 - 4 - 28);
    EXPECT_EQ(PictureAreaHeight(125, 1, 1), 115);
}

TEST(QXPictureFitTest, ShrinkOnlyEverMakesSmaller)
{
    int32_t w = 0, h = 0;
    // 10 cm at 300 dpi is 1181 pixels.
    ShrinkToPhysicalSize(2362, 1000, 10, 10, 300, w, h);
    EXPECT_EQ(w, 1181);
    // The width limit decides here: 2362 is halved to 1181, and the height follows with the same
    // factor from 1000 to 500, though 1000 was already within its own limit.
    EXPECT_EQ(h, 500);
    ShrinkToPhysicalSize(800, 600, 10, 10, 300, w, h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    // A zero width limit means unlimited width, not a picture shrunk to nothing.
    ShrinkToPhysicalSize(800, 600, 0, 10, 300, w, h); // no limit
    EXPECT_EQ(w, 800);
}

TEST(QXPictureFitTest, FramesFormatsAndTemporaryNames)
{
    EXPECT_EQ(PictureFrameCount(150, 40), 2);
    EXPECT_EQ(PictureFrameCount(40, 30), 1);
    // The extension is matched without regard to case, and a name without one gives pfUnknown.
    EXPECT_EQ(PictureFormatOfName("FOTO.TIFF"), pfTiff);
    EXPECT_EQ(PictureFormatOfName("a.jpeg"), pfJpeg);
    EXPECT_EQ(PictureFormatOfName("a.gif"), pfGif);
    EXPECT_EQ(PictureFormatOfName("a.eps"), pfUnknown); // not read
    EXPECT_EQ(PictureFormatOfName("bez"), pfUnknown);
    // A stored name never leaves the private folder.
    EXPECT_STREQ(PictureTempName("..\\..\\etc\\passwd", 7).ToCharPtr(), "7passwd");
    EXPECT_STREQ(PictureTempName("/tmp/../x.jpg", 3).ToCharPtr(), "3x.jpg");
    // Nothing of ".." may be kept, so a dash stands for the name and the number still comes first.
    EXPECT_STREQ(PictureTempName("..", 1).ToCharPtr(), "1-");
}

// Writes a tree as one line so that a whole structure is compared at once: text=data, then the
// children in brackets, then a semicolon. An empty group has no brackets and reads like an entry,
// as "E=0;" below.
std::string Shape(const std::vector<std::unique_ptr<TQXTreeNodeData>> &nodes)
{
    std::string s;
    for (const auto &node : nodes) {
        s += std::string(node->Text.ToCharPtr()) + "=" + std::to_string(node->Data);
        if (!node->Children.empty())
            s += "(" + Shape(node->Children) + ")";
        s += ";";
    }
    return s;
}

TEST(QXTreeFromTableTest, GroupsNestAndEntriesCarryIds)
{
    static int d;
    // A group node carries the table's third field as an integer, while an entry node carries its
    // id. Only the address of d matters, not its value.
    const intptr_t dp = reinterpret_cast<intptr_t>(&d);
    const SelItem flat[] = {{5, "a", nullptr, -1}, {7, "b", nullptr, -1}, {SEL_TABLE_END, nullptr, nullptr, -1}};
    EXPECT_EQ(Shape(TreeNodesFromTable(flat)), "a=5;b=7;");
    // A holds x, group B with y, and the empty group E; z follows at the top level again. B and E
    // have a null third field and so carry 0.
    const SelItem nested[] = {
        {SEL_GROUP_BEGIN, "A", &d, -1}, {3, "x", nullptr, -1},
        {SEL_GROUP_BEGIN, "B", nullptr, -1}, {9, "y", nullptr, -1}, {SEL_GROUP_END, nullptr, nullptr, -1},
        {SEL_GROUP_BEGIN, "E", nullptr, -1}, {SEL_GROUP_END, nullptr, nullptr, -1},
        {SEL_GROUP_END, nullptr, nullptr, -1},
        {4, "z", nullptr, -1},          {SEL_TABLE_END, nullptr, nullptr, -1}};
    EXPECT_EQ(Shape(TreeNodesFromTable(nested)), "A=" + std::to_string(dp) + "(x=3;B=0(y=9;);E=0;);z=4;");
    // A group end at the top level ends the filling; an unclosed group ends at the table end.
    const SelItem early[] = {{1, "a", nullptr, -1}, {SEL_GROUP_END, nullptr, nullptr, -1}, {2, "b", nullptr, -1},
                             {SEL_TABLE_END, nullptr, nullptr, -1}};
    EXPECT_EQ(Shape(TreeNodesFromTable(early)), "a=1;");
    const SelItem open[] = {{SEL_GROUP_BEGIN, "G", nullptr, -1}, {1, "a", nullptr, -1}, {SEL_TABLE_END, nullptr, nullptr, -1}};
    EXPECT_EQ(Shape(TreeNodesFromTable(open)), "G=0(a=1;);");
}

TEST(QXShapeGroupsTest, GroupColoursReachTheirShapesOnly)
{
    TQXShapeGroups &groups = TQXShapeGroups::Instance();
    // The groups are one shared instance, so colours left by other code would change the results;
    // the reset at the end does the same for whatever runs next.
    groups.Reset();
    std::vector<uint32_t> brush(3, 0xAAAAAA);
    TQXShapeGroups::TMember shapes[3];
    for (int i = 0; i < 3; ++i) {
        // The index is captured by value because each callback outlives its loop pass; brush is
        // shared by reference.
        shapes[i].Apply = [&brush, i](const TQXShapeGroups::TLook &look) { brush[i] = look.BrushColor; };
        groups.Add(&shapes[i]);
    }
    groups.SetGroup(shapes[0], 1);
    groups.SetGroup(shapes[1], 2);
    groups.ChangeBrushColor(1, 0x0000FF);
    EXPECT_EQ(brush[0], 0x0000FFu);
    EXPECT_EQ(brush[1], 0u);       // group 2 took black when it joined
    EXPECT_EQ(brush[2], 0xAAAAAAu); // no group: its own
    // Joining group 1 afterwards takes the changed colour; 12 is group 9.
    groups.SetGroup(shapes[2], 1);
    EXPECT_EQ(brush[2], 0x0000FFu);
    // Group numbers are capped at 9, so 12 is stored as 9.
    groups.SetGroup(shapes[2], 12);
    EXPECT_EQ(shapes[2].Group, 9);
    // Removing the middle shape closes the gap and keeps the order, so shapes[2] moves to index 1.
    groups.Remove(&shapes[1]);
    EXPECT_EQ(groups.Shapes().size(), 2u);
    EXPECT_EQ(groups.Shapes()[1], &shapes[2]);
    // The list holds addresses of local shapes, so they must leave it before the test returns.
    // shapes[1] is removed a second time here, which has to do nothing.
    for (auto &shape : shapes)
        groups.Remove(&shape);
    groups.Reset();
}

} // namespace
