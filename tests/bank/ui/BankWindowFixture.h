// The bank document's window for the page suites (offscreen): the program's folders with the
// decree tables, the bank's windows registered, message boxes recorded and answered, a new
// document of a property type and construction state, its pages opened from the side bar.
#pragma once

#include "BankReview.h"
#include "BankUi.h"
#include "HookGuard.h"
#include "ILexikon.h"
#include "MBuildingFrames.h"
#include "MPosudek.h"
#include "Posudek.h"
#include "ProgramFolders.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXStringEdit.h"
#include "RulesTestSupport.h"
#include "ValmeroMain.h"
#include "volby.h"

#include <QCoreApplication>
#include <QListWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace banktest {

// VALMERO_FRAME_SHOTS=<folder> saves a picture of the page there.
inline void Shot(QWidget *page, const char *name)
{
    if (const char *folder = std::getenv("VALMERO_FRAME_SHOTS"))
        page->grab().save(QString::fromUtf8(folder) + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

class BankWindowTest : public ::testing::Test {
protected:
    BankWindowTest()
        : FSink([this](const TQXString &text, const TQXString &caption, unsigned flags) {
              Boxes.push_back(QXToUtf8(caption) + ": " + QXToUtf8(text));
              return Answer ? Answer : QXDefaultButton(flags);
          })
    {
        // the import and the part dialog read the decree's K5 tables
        std::filesystem::copy(std::filesystem::path(VALMERO_TEST_DATA_DIR) / "decree",
                              FFolders.Root / "program" / "decree");
        RegisterValmero();
        RegisterCostFrames();
        RegisterBankWindows();
        TQXReview::LexiconFactory.Set(
            [] { return std::unique_ptr<ILexikon>(std::make_unique<rulestest::FakeLexikon>()); });
        FreeOptions();
    }
    ~BankWindowTest() override
    {
        delete Window;
        FreeOptions();
    }

    // A new bank document of the type and construction state in its window; its first page.
    QWidget *OpenWindow(uint16_t type, uint32_t state)
    {
        Review = std::make_unique<TQXReview>(GetBQReview());
        Review->Data.SetWord("Typ nemovitosti", type);
        Review->Data.SetDword("Typ stavby", state);
        Window = dynamic_cast<TFPosudekBar *>(CreatePosudekWindow(Review.get()));
        EXPECT_TRUE(Window);
        Window->resize(1100, 800);
        Window->show();
        QCoreApplication::processEvents();
        return Window->CurrentPage();
    }

    // The page of the side bar's entry (caption in UTF-8), opened as the user opens it; null
    // when not listed.
    QWidget *ShowPage(const char *caption)
    {
        for (int i = 0; i < Window->SideBar()->count(); ++i)
            if (QXToUtf8(FromQString(Window->SideBar()->item(i)->text())) == caption) {
                Q_EMIT Window->SideBar()->itemClicked(Window->SideBar()->item(i));
                QCoreApplication::processEvents();
                return Window->CurrentPage();
            }
        return nullptr;
    }

    std::vector<std::string> SideBar() const
    {
        std::vector<std::string> captions;
        for (int i = 0; i < Window->SideBar()->count(); ++i)
            captions.push_back(QXToUtf8(FromQString(Window->SideBar()->item(i)->text())));
        return captions;
    }

    // Types the text into the edit and leaves it for another widget, as the user does.
    template <class E>
    static void TypeAndLeave(E *edit, const char *text, QWidget *next)
    {
        edit->setFocus();
        edit->setText(ToQString(text));
        edit->SetEdited();
        next->setFocus();
        QCoreApplication::processEvents();
    }
    void Type(TQXStringEdit *edit, const char *text) { TypeAndLeave(edit, text, Window->SideBar()); }

    std::string Item(const char *name) { return Review->Data.GetString(name).ToCharPtr(); }

    apptest::ProgramFolders FFolders;
    TQXMessageSinkGuard FSink;
    std::vector<std::string> Boxes;
    int Answer = 0;
    testsupport::HookGuard FHooks;
    std::unique_ptr<TQXReview> Review;
    TFPosudekBar *Window = nullptr;
};

}  // namespace banktest
