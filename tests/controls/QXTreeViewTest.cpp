// The tree on a form: filled from a table with groups, refilled anew, Alt+arrow to a
// neighbour, double click to the owner without expanding.
#include "ControlsTestSupport.h"

#include "QXDefs.h"
#include "QXTreeView.h"
#include "RPForm.h"

#include "Cp1250.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace
{

TEST(QXTreeViewTest, FillsGroupsAndMovesWithAlt)
{
    TQXForm form;
    form.resize(300, 250);
    auto *tree = new TQXTreeView(&form);
    tree->setGeometry(10, 10, 150, 200);
    auto *right = new TTestEdit(&form);
    right->setGeometry(170, 10, 100, 22);
    tree->aaRight = right;
    static int d;
    const SelItem table[] = {{SEL_GROUP_BEGIN, "Stavby", &d, -1}, {3, "Rodinný dům"_cz, nullptr, -1},
                             {SEL_GROUP_END, nullptr, nullptr, -1}, {4, "Garáž"_cz, nullptr, -1},
                             {SEL_TABLE_END, nullptr, nullptr, -1}};
    tree->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("ručně")}));
    tree->SetParams(table);
    tree->FillByParams();
    ASSERT_EQ(tree->topLevelItemCount(), 2); // the node added by hand is gone
    QTreeWidgetItem *group = tree->topLevelItem(0);
    EXPECT_EQ(TQXTreeView::NodeData(group), reinterpret_cast<intptr_t>(&d));
    ASSERT_EQ(group->childCount(), 1);
    EXPECT_EQ(TQXTreeView::NodeData(group->child(0)), 3);
    EXPECT_EQ(TQXTreeView::NodeData(tree->topLevelItem(1)), 4);

    ASSERT_TRUE(ShowActive(&form));
    tree->setFocus();
    tree->setCurrentItem(tree->topLevelItem(1));
    QTest::keyClick(tree, Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), right);

    QTreeWidgetItem *opened = nullptr;
    tree->OnNodeDblClick = [&](TQXTreeView *, QTreeWidgetItem *node) { opened = node; };
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(group).center());
    EXPECT_EQ(opened, group);
    EXPECT_FALSE(group->isExpanded());
}

} // namespace

#include "QXShape.h"

namespace
{

TEST(QXShapeTest, GroupBrushReachesShapesOfTheGroup)
{
    TQXShapeGroups::Instance().Reset();
    TQXShape own, member, other;
    own.Brush = QBrush(Qt::green);
    member.SetGroup(1);
    other.SetGroup(2);
    TQXShapeGroups::Instance().ChangeBrushColor(1, 0x0000FF); // red in 0x00BBGGRR
    EXPECT_EQ(member.Brush.color(), QColor(Qt::red));
    EXPECT_EQ(other.Brush.color(), QColor(Qt::black));
    EXPECT_EQ(own.Brush.color(), QColor(Qt::green));
    TQXShapeGroups::Instance().Reset();
}

} // namespace
