// The main window's tables: structure, key captions, tool groups and helpers.
#include "MainMenu.h"

#include "Cp1250.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Gathers the names from the menu table and both tool bars into one set, leaving out entries
// without a name. The set folds duplicates together, so a name used twice goes unnoticed here;
// TablesAreWellFormed keeps its own set to catch that.
std::set<std::string> AllNames()
{
    std::set<std::string> names;
    for (const TMenuItemDef &m : MainMenuTable())
        if (m.Name)
            names.insert(m.Name);
    for (auto table : {ToolBar1Table(), ToolBar2Table()})
        for (const TToolButtonDef &b : table)
            if (b.Name)
                names.insert(b.Name);
    return names;
}

TEST(MainMenuTest, TablesAreWellFormed)
{
    std::set<std::string> seen;
    // The check limits steps downwards only: after an item of level 0 a level 2 fails, while going
    // from level 2 straight back to 0 passes.
    int previousLevel = 0;
    for (const TMenuItemDef &m : MainMenuTable()) {
        // a submenu item follows an item or another submenu item; nothing skips a level
        EXPECT_LE(m.Level, previousLevel + 1) << (m.Name ? m.Name : "-");
        previousLevel = m.Level;
        if (m.Name) {
            // The set is carried on into the tool bar loop below, so a button may not reuse the
            // name of a menu item either.
            EXPECT_TRUE(seen.insert(m.Name).second) << "twice: " << m.Name;
        }
        // A null caption marks a separator, which may go without a name. An empty caption is not
        // null, so an item such as MRUItem1 still counts as a real item and must have a name.
        if (m.Caption == nullptr)
            EXPECT_GT(m.Level, 0);  // no separator on the menu bar
        else
            EXPECT_NE(m.Name, nullptr) << m.Caption;
    }
    for (auto table : {ToolBar1Table(), ToolBar2Table()})
        for (const TToolButtonDef &b : table)
            if (b.Name) {
                EXPECT_TRUE(seen.insert(b.Name).second) << "twice: " << b.Name;
            }
}

TEST(MainMenuTest, ToolGroupsNameExistingItems)
{
    const std::set<std::string> names = AllNames();
    // The groups refer to items by plain strings that the compiler cannot check, so a renamed item
    // shows up here. A name may come from the menu or from either tool bar.
    for (auto group : {EditToolNames(), ClipboardToolNames(), PasteToolNames(), TextStoreToolNames(),
                       TextStorePasteNames(), DocumentToolNames()})
        for (const char *name : group)
            EXPECT_TRUE(names.count(name)) << name;
    for (const TFileSwitch &s : FileSwitchTable())
        EXPECT_TRUE(names.count(s.Item)) << s.Item;
}

TEST(MainMenuTest, CaptionsAndShortcutsOfKeyCommands)
{
    const struct {
        const char *Name;
        const char *Caption;
        const char *Shortcut;
        // Flags are compared as a whole, so a flag too many fails as much as a missing one.
        uint8_t Flags;
    } cases[] = {
        {"BSoubor", "&Soubor", nullptr, 0},
        {"BNew", "&Nový odhad"_cz, nullptr, 0},
        {"BOpen", "Otevřít"_cz, "F3", 0},
        {"BSave", "&Uložit"_cz, "F2", 0},
        {"BSaveAs", "Uložit j&ako ..."_cz, "Shift+F2", 0},
        {"MObject", "&Ocenit objekt", "F9", 0},
        {"MPreview", "&Prohlédnout odhad"_cz, "Shift+F9", 0},
        {"MUndo", "&Zpět"_cz, "Ctrl+Z", MI_DISABLED},
        {"MPastez", "Vložit ze &zásobníku ..."_cz, "Ctrl+Shift+V", 0},
        {"MFindNext", "Najít &další ..."_cz, "Ctrl+N", MI_DISABLED},
        {"Textoveditor1", "&Textový editor"_cz, "F4", 0},
        {"EditProfile", "Editor profilů"_cz, "Ctrl+Shift+F12", MI_HIDDEN},
        {"Editorkontextovchnabdek1", "Editor kontextových nabídek"_cz, nullptr, MI_HIDDEN},
        {"Error1", "Error", "Ctrl+Alt+E", MI_HIDDEN},
        {"Zadatcertifikt1", "&Zadat certifikát"_cz, nullptr, MI_DISABLED},
        {"MHelp", "&Nápověda pro Valmero"_cz, "F1", 0},
        {"MRUItem1", "", nullptr, MI_DISABLED | MI_HIDDEN},
    };
    for (const auto &c : cases) {
        const TMenuItemDef *found = nullptr;
        for (const TMenuItemDef &m : MainMenuTable())
            if (m.Name && std::string(m.Name) == c.Name)
                found = &m;
        // Stops the test before found is dereferenced. The search runs to the end of the table,
        // which is harmless because names are unique.
        ASSERT_NE(found, nullptr) << c.Name;
        EXPECT_STREQ(found->Caption, c.Caption) << c.Name;
        // EXPECT_STREQ treats a null pointer and "" as different, so both sides turn null into ""
        // first and either form means no shortcut.
        EXPECT_STREQ(found->Shortcut ? found->Shortcut : "", c.Shortcut ? c.Shortcut : "") << c.Name;
        EXPECT_EQ(found->Flags, c.Flags) << c.Name;
    }
}

TEST(MainMenuTest, StripMenuAcceleratorRemovesTheFirstAmpersandOnly)
{
    // After the first ampersand the rest is copied as it stands: "A&&B" keeps its second one and
    // gives "A&B", "a&b&c" gives "ab&c", and a lone "&" leaves nothing.
    const struct {
        const char *In;
        const char *Out;
    } cases[] = {{"&Soubor", "Soubor"}, {"Soubor", "Soubor"}, {"A&&B", "A&B"}, {"a&b&c", "ab&c"}, {"", ""}, {"&", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(StripMenuAccelerator(c.In), c.Out) << c.In;
}

TEST(MainMenuTest, RecentFileCaptions)
{
    // The index counts from 0 and the caption from 1, so index 3 reads "4."; the folder part of
    // the path is dropped.
    EXPECT_EQ(MRUCaption(0, "/home/u/Posudky/Dům.pos"_cz), "1. Dům.pos"_cz);
    EXPECT_EQ(MRUCaption(3, "bez.pos"), "4. bez.pos");
}

TEST(MainMenuTest, PropertyTypeOfAnImportedSubject)
{
    // For 11, 21, 91 and 167 the internal type is the plain one plus 100, as 6 and 106 for 21.
    // Subject 41 gives 53 when internal, so the offset is no general rule. The largest 32-bit
    // value falls back to 0.
    const struct {
        uint32_t Predmet;
        bool Internal;
        uint16_t Typ;
    } cases[] = {{11, false, 0}, {11, true, 100}, {21, false, 6},  {21, true, 106},  {41, true, 53},
                 {91, false, 1}, {91, true, 101}, {167, true, 150}, {167, false, 50}, {0xFFFFFFFF, false, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(GetTypNemovitostiForPredmet(c.Predmet, c.Internal), c.Typ) << c.Predmet << " " << c.Internal;
}

TEST(MainMenuTest, WindowListIsRebuiltWithTicksAndPopupSeparator)
{
    EXPECT_TRUE(BuildWindowMenu({}, {}, {}).empty());

    // The lines keep the order of the arguments: two from the first list, one from the second,
    // then a separator and the popup window, five in all. With three empty lists not even the
    // separator appears.
    const auto lines = BuildWindowMenu({{"A.pos", false}, {"B.pos", true}}, {{"Objekt", false}}, {{"Kalkulačka"_cz, true}});
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].Caption, "A.pos");
    EXPECT_FALSE(lines[0].Checked);
    EXPECT_TRUE(lines[1].Checked);
    EXPECT_EQ(lines[2].Group, 1);
    EXPECT_TRUE(lines[3].Separator);
    EXPECT_EQ(lines[4].Group, 2);
    EXPECT_FALSE(lines[4].Checked);  // popup windows are never ticked
}

TEST(MainMenuTest, RunningModeEffects)
{
    // An effect of 1 switches on, 0 switches off and -1 leaves the setting alone. Mode 256 shows
    // that the effects are chosen from the full 32-bit value: its low byte is stored as 0, yet it
    // does not get the effects of mode 0.
    const struct {
        uint32_t Mode;
        uint8_t Stored;
        int Internal;
        int Comparables;
    } cases[] = {{0, 0, 0, 0}, {1, 1, 1, -1}, {2, 2, -1, -1}, {3, 3, 0, 1}, {256, 0, -1, -1}};
    for (const auto &c : cases) {
        const TRunningMode e = RunningModeEffect(c.Mode);
        EXPECT_EQ(e.StoredMode, c.Stored) << c.Mode;
        EXPECT_EQ(e.ActivateInternal, c.Internal) << c.Mode;
        EXPECT_EQ(e.EnableComparables, c.Comparables) << c.Mode;
    }
}

}  // namespace
