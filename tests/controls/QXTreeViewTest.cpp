// The tree on a form: filled from a table with groups, refilled anew, Alt+arrow to a
// neighbour, double click to the owner without expanding.
#include "ControlsTestSupport.h"

#include "QXDefs.h"
#include "QXTreeView.h"
#include "RPForm.h"

#include "Cp1250.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

// Covers a fill from a table, Alt+Right out of the tree and a double click on a group. The group
// stays collapsed throughout, and the last check relies on that.
TEST(QXTreeViewTest, FillsGroupsAndMovesWithAlt)
{
    TQXForm form;
    form.resize(300, 250);
    auto *tree = new TQXTreeView(&form);
    tree->setGeometry(10, 10, 150, 200);
    auto *right = new TTestEdit(&form);
    right->setGeometry(170, 10, 100, 22);
    tree->aaRight = right;
    // Only the address matters. It is the group's data, so NodeData of the group must return this
    // pointer as an integer, while plain rows return their number.
    static int d;
    // Rows between SEL_GROUP_BEGIN and SEL_GROUP_END become children of the group, and
    // SEL_TABLE_END stops the reading. These five rows therefore give two top-level nodes: Stavby
    // with child 3, and node 4 beside it.
    const SelItem table[] = {{SEL_GROUP_BEGIN, "Stavby", &d, -1}, {3, "Rodinný dům"_cz, nullptr, -1},
                             {SEL_GROUP_END, nullptr, nullptr, -1}, {4, "Garáž"_cz, nullptr, -1},
                             {SEL_TABLE_END, nullptr, nullptr, -1}};
    // Added before the fill on purpose: if FillByParams appended instead of starting anew, the
    // count below would be 3, not 2.
    tree->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("ručně")}));
    tree->SetParams(table);
    tree->FillByParams();
    ASSERT_EQ(tree->topLevelItemCount(), 2); // the node added by hand is gone
    QTreeWidgetItem *group = tree->topLevelItem(0);
    EXPECT_EQ(TQXTreeView::NodeData(group), reinterpret_cast<intptr_t>(&d));
    ASSERT_EQ(group->childCount(), 1);
    EXPECT_EQ(TQXTreeView::NodeData(group->child(0)), 3);
    EXPECT_EQ(TQXTreeView::NodeData(tree->topLevelItem(1)), 4);

    // Focus checks need an active window, because QApplication::focusWidget reports the focus of
    // the active one.
    ASSERT_TRUE(ShowActive(&form));
    tree->setFocus();
    tree->setCurrentItem(tree->topLevelItem(1));
    QTest::keyClick(tree, Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), right);

    QTreeWidgetItem *opened = nullptr;
    tree->OnNodeDblClick = [&](TQXTreeView *, QTreeWidgetItem *node) { opened = node; };
    // visualItemRect is in viewport coordinates, so the click goes to the viewport and not to the
    // tree itself. A QTreeView by default expands a node with children on a double click, so the
    // group needs its child for the last check to prove anything.
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(group).center());
    EXPECT_EQ(opened, group);
    EXPECT_FALSE(group->isExpanded());
}

// Plain arrows with FocusWithoutAlt: to the neighbour where there is one, else the tree's own
// selection moves (the first arrow once recursed without end).
TEST(QXTreeViewTest, PlainArrowsMoveToTheNeighbourOrInTheTree)
{
    TQXForm form;
    form.resize(300, 250);
    auto *tree = new TQXTreeView(&form);
    tree->setGeometry(10, 10, 150, 200);
    tree->FocusWithoutAlt = true;
    auto *right = new TTestEdit(&form);
    right->setGeometry(170, 10, 100, 22);
    // Right is the one direction with a neighbour, so Down has to fall back to the tree's own
    // selection.
    tree->aaRight = right;
    const SelItem table[] = {{1, "Hala", nullptr, -1}, {2, "Zahrada", nullptr, -1}, {SEL_TABLE_END, nullptr, nullptr, -1}};
    tree->SetParams(table);
    tree->FillByParams();
    ASSERT_TRUE(ShowActive(&form));
    tree->setFocus();
    tree->setCurrentItem(tree->topLevelItem(0));
    // Down moves from node 0 to node 1 and the focus stays in the tree; Right then leaves it
    // without Alt.
    QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(1));
    EXPECT_EQ(QApplication::focusWidget(), tree);
    QTest::keyClick(tree, Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), right);
}

// A sorted tree follows Czech order, as every sorted text of the program does.
TEST(QXTreeViewTest, SortedNodesFollowCzechOrder)
{
    // No form and no showing: the order of the nodes can be read without either.
    TQXTreeView tree;
    tree.Sorted = true;
    // The captions tell Czech order from code order. Č sorts right after C, and ch counts as a
    // letter of its own after h, so chata follows Hala. By character codes, chata and Čerpadlo
    // would both land after Zahrada.
    const SelItem table[] = {{1, "Zahrada", nullptr, -1}, {2, "Čerpadlo"_cz, nullptr, -1},
                             {3, "chata", nullptr, -1},   {4, "Anděl"_cz, nullptr, -1},
                             {5, "Hala", nullptr, -1},    {SEL_TABLE_END, nullptr, nullptr, -1}};
    tree.SetParams(table);
    tree.FillByParams();
    QStringList order;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        order << tree.topLevelItem(i)->text(0);
    EXPECT_EQ(order.join(QStringLiteral(",")), QString::fromUtf8("Anděl,Čerpadlo,Hala,chata,Zahrada"));
}

TEST(QXTreeViewTest, CaptionsEditedInPlaceAskAndTell)
{
    TQXForm form;
    form.resize(200, 200);
    auto *tree = new TQXTreeView(&form);
    tree->setGeometry(0, 0, 200, 200);
    tree->setEditTriggers(QAbstractItemView::EditKeyPressed);
    for (const char *caption : {"Pevná", "Volná"}) {
        auto *node = new QTreeWidgetItem(tree, QStringList{QString::fromUtf8(caption)});
        // Both nodes are made editable, which tree items are not by default, so a refusal of the
        // first can come only from OnEditing.
        node->setFlags(node->flags() | Qt::ItemIsEditable);
    }
    std::vector<QString> asked, told;
    tree->OnEditing = [&](TQXTreeView *, QTreeWidgetItem *node, bool &allow) {
        asked.push_back(node->text(0));
        allow = node != tree->topLevelItem(0);
    };
    // The text comes by reference, and what the handler leaves in it becomes the caption: Volná
    // goes in and VOLNÁ ends up in the node.
    tree->OnEdited = [&](TQXTreeView *, QTreeWidgetItem *, QString &text) {
        told.push_back(text);
        text = text.toUpper();
    };
    ASSERT_TRUE(ShowActive(&form));
    // The in-place editor is a child of the viewport. Hidden ones are passed over, since Qt
    // deletes a closed editor later and it may still be among the children.
    auto openEditor = [tree]() -> QLineEdit * {
        for (QLineEdit *line : tree->viewport()->findChildren<QLineEdit *>())
            if (line->isVisible())
                return line;
        return nullptr;
    };
    tree->setFocus();
    tree->setCurrentItem(tree->topLevelItem(0));
    QTest::keyClick(tree, Qt::Key_F2);
    EXPECT_EQ(openEditor(), nullptr) << "refused";
    tree->setCurrentItem(tree->topLevelItem(1));
    QTest::keyClick(tree, Qt::Key_F2);
    QLineEdit *line = openEditor();
    ASSERT_NE(line, nullptr);
    QTest::keyClick(line, Qt::Key_Return); // unchanged, told all the same
    // Qt's item delegate commits on Return through a queued call, so OnEdited has surely run only
    // after the events are processed.
    QApplication::processEvents();
    EXPECT_EQ(asked, (std::vector<QString>{QString::fromUtf8("Pevná"), QString::fromUtf8("Volná")}));
    EXPECT_EQ(told, std::vector<QString>{QString::fromUtf8("Volná")});
    EXPECT_EQ(tree->topLevelItem(1)->text(0), QString::fromUtf8("VOLNÁ"));
}

} // namespace

#include "QXShape.h"

namespace
{

TEST(QXShapeTest, GroupBrushReachesShapesOfTheGroup)
{
    // The groups are one shared instance, so they are reset here and again at the end to keep the
    // colour of group 1 out of other tests.
    TQXShapeGroups::Instance().Reset();
    TQXShape own, member, other;
    own.Brush = QBrush(Qt::green);
    member.SetGroup(1);
    other.SetGroup(2);
    TQXShapeGroups::Instance().ChangeBrushColor(1, 0x0000FF); // red in 0x00BBGGRR
    EXPECT_EQ(member.Brush.color(), QColor(Qt::red));
    // Group 2 was given no colour, so its shape keeps the default black, and the shape without a
    // group keeps its own green.
    EXPECT_EQ(other.Brush.color(), QColor(Qt::black));
    EXPECT_EQ(own.Brush.color(), QColor(Qt::green));
    TQXShapeGroups::Instance().Reset();
}

} // namespace
