// The bank's suites in the program (offscreen): the program's folders with the decree tables,
// the windows registered, message boxes recorded and answered; on that either a new bank
// document of a property type and construction state in its window, its pages opened from the
// side bar, or the program's main window as the program starts it.
#pragma once

#include "BankData.h"
#include "BankReview.h"
#include "BankUi.h"
#include "HookGuard.h"
#include "ILexikon.h"
#include "Lexikon.h"
#include "MBuildingFrames.h"
#include "MMainWindow.h"
#include "MPosudek.h"
#include "MarketUi.h"
#include "Posudek.h"
#include "ProgramFolders.h"
#include "QXComDef.h"
#include "QXDataObject.h"
#include "QXFile.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXQtPlatform.h"
#include "QXRichTextStore.h"
#include "QXStringEdit.h"
#include "RulesTestSupport.h"
#include "ShellStartup.h"
#include "volby.h"

#include <QBuffer>
#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QListWidget>
#include <QSize>

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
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

// A picture of one colour stored as PNG in the owner's file item under the name, as an
// appraiser's camera gives pictures to the title page and the photo sheets.
inline TQXFile *StorePicture(TQXDataObject &owner, const char *item, const char *name, QColor colour, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    TQXFile *&file = owner.GetFile(item);
    if (!file)
        file = new TQXFile();
    file->Clear();
    file->GetFile().WriteBuffer(bytes.constData(), bytes.size());
    file->ChangeName(name);
    return file;
}

// A house the bank's cost approach prices from its unit price (not its budget): a type whose
// shares are typed, as the shipped table has no row for it.
inline void PriceByUnitPrice(TQXDataObject &house)
{
    house.SetBool("AdditionalBQ.IsRozpocet", false);
    house.SetDword("Typ", 37);
    house.SetDouble("Jedn_cena", 5200);
    house.GetList("Vybaveni")->Clear();
    for (uint8_t e = 0; e < 26; ++e) {
        auto *line = TQXDataClassObject::CreateDCO(house.GetListClass("Vybaveni"));
        house.GetList("Vybaveni")->Insert(line);
        line->SetByte("Konstrukce", e);
        line->SetDouble("ZP", e < 20 ? 3.75 : 4.1666666667);
    }
}

// The price's reasoning typed and every risk still open marked as not present: what the bank's
// check asks of a document beyond its data before an output goes without a question.
inline void AnswerReasoningAndRisks(TQXDataObject &d)
{
    auto reasoning = CreateRichTextStore();
    reasoning->SetRtf("{\\rtf1\\ansi Cena odpovida trhu.}");
    d.SetRichText("Zduvodneni ceny", reasoning.get());
    for (const TRiskGroup &group : BankRiskGroups)
        for (uint8_t i = 0; i < group.Count; ++i)
            if (d.GetByte(group.DocumentItem, i) == 0)
                d.SetByte(group.DocumentItem, 1, i);
}

// The page of a side bar's entry (caption in UTF-8; null: the first entry), opened as the user
// opens it; null when not listed.
inline QWidget *ShowSideBarPage(TFPosudekBar *window, const char *caption)
{
    QListWidget *bar = window->SideBar();
    for (int i = 0; i < bar->count(); ++i)
        if (caption ? QXToUtf8(FromQString(bar->item(i)->text())) == caption : i == 0) {
            Q_EMIT bar->itemClicked(bar->item(i));
            QCoreApplication::processEvents();
            return window->CurrentPage();
        }
    return nullptr;
}

struct TBankProgram {
    bool ShippedLexicon = false;  // the register the program's build made of the shipped data
};

// What the program's start gives every bank suite. Message boxes are recorded as
// "caption: text" and answered in turn from Answers, then with Answer when set, else with their
// default button.
class BankProgramTest : public ::testing::Test {
protected:
    explicit BankProgramTest(TBankProgram program = {})
        : FSink([this](const TQXString &text, const TQXString &caption, unsigned flags) {
              Boxes.push_back(QXToUtf8(caption) + ": " + QXToUtf8(text));
              if (!Answers.empty()) {
                  const int answer = Answers.front();
                  Answers.pop_front();
                  return answer;
              }
              return Answer ? Answer : QXDefaultButton(flags);
          })
    {
        // the import, the part dialog and the cost frames read the decree's tables
        std::filesystem::copy(std::filesystem::path(VALMERO_TEST_DATA_DIR) / "decree",
                              FFolders.Root / "program" / "decree");
        RegisterValmero();
        // as the program registers them: a comparison gets its default coefficients from here
        RegisterCostFrames();
        RegisterMarketFrames();
        RegisterBankWindows();
        if (program.ShippedLexicon)
            TQXReview::LexiconFactory.Set([] {
                return std::unique_ptr<ILexikon>(std::make_unique<Lexikon>(std::string(VALMERO_TEST_DATA_DIR)));
            });
        else
            TQXReview::LexiconFactory.Set(
                [] { return std::unique_ptr<ILexikon>(std::make_unique<rulestest::FakeLexikon>()); });
        FreeOptions();
    }
    ~BankProgramTest() override { FreeOptions(); }

    std::string Docs() const { return FFolders.Docs(); }

    testsupport::HookGuard FHooks;
    apptest::ProgramFolders FFolders;
    TQXMessageSinkGuard FSink;
    std::vector<std::string> Boxes;
    std::deque<int> Answers;
    int Answer = 0;
};

// The program's main window, made, initialised and shown as the program's start does.
class MainWindowTest : public BankProgramTest {
protected:
    using BankProgramTest::BankProgramTest;
    ~MainWindowTest() override
    {
        CloseMainWindow();
        Globals->SetDefaults();
    }

    // Called by a suite once its own settings and hooks are in place, as the program reads
    // them at its start. Active, as the user's window is: keys go to its focused control.
    void OpenMainWindow(QSize size = QSize(1300, 950)) { Window = apptest::OpenProgramMainWindow(size); }
    // Every document window closed as the user would, then the main window. A suite whose
    // members the window's callbacks reach (the file dialog's answers) calls it first.
    void CloseMainWindow()
    {
        if (!Window)
            return;
        apptest::CloseDocumentWindows(*Window);
        Window.reset();
    }

    std::unique_ptr<TFMainWindow> Window;
};

// A bank document's window of its own, for the pages.
class BankWindowTest : public BankProgramTest {
protected:
    using BankProgramTest::BankProgramTest;
    ~BankWindowTest() override { delete Window; }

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
    QWidget *ShowPage(const char *caption) { return ShowSideBarPage(Window, caption); }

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

    std::unique_ptr<TQXReview> Review;
    TFPosudekBar *Window = nullptr;
};

}  // namespace banktest
