// Every page the side bar of a bank document offers opens as the user opens it (offscreen),
// for a family house in its current state and one under construction; with
// VALMERO_FRAME_SHOTS each page's window is saved for a look.
#include "BankWindowFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class BankPagesTourTest : public banktest::BankWindowTest {};

TEST_F(BankPagesTourTest, EveryListedPageOpens)
{
    const struct {
        const char *Name;
        uint16_t Type;
        uint32_t State;
        const char *Expected;  // a page the set must list
    } cases[] = {
        {"house", 0, 0, "Místopis"},
        {"house-under-construction", 0, 1, "Dohlídky"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        delete Window;
        Window = nullptr;
        OpenWindow(c.Type, c.State);
        const std::vector<std::string> captions = SideBar();
        ASSERT_GE(captions.size(), 4u);
        EXPECT_NE(std::find(captions.begin(), captions.end(), c.Expected), captions.end());
        int n = 0;
        for (const std::string &caption : captions) {
            SCOPED_TRACE(caption);
            QWidget *page = ShowPage(caption.c_str());
            ASSERT_TRUE(page);
            EXPECT_TRUE(page->isVisibleTo(Window));
            banktest::Shot(Window, (std::string(c.Name) + "-" + std::to_string(++n)).c_str());
        }
    }
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
}

}  // namespace
