// The program's main window with the register the build made of the shipped data, the expert of
// the SPZ suites and a fixed clock: where the checks open appraisals of their shapes from files,
// as the user opens them, and turn from one window to another.
#pragma once

#include "AppraisalShapes.h"
#include "BankWindowFixture.h"
#include "SpzAppraisals.h"

#include "MPosudek.h"
#include "ProgramFolders.h"
#include "QXAppStatus.h"
#include "SpzWriter.h"

#include <QCoreApplication>

#include <filesystem>
#include <memory>
#include <string>

namespace banktest {

class ShapesInTheProgramTest : public MainWindowTest {
protected:
    ShapesInTheProgramTest() : MainWindowTest({.ShippedLexicon = true})
    {
        SetBQExpertOptionsProc(&spzappraisals::Expert);
        SPZVersionText.Set(+[] { return TQXString("1.11.40"); });
        OpenMainWindow();
    }
    ~ShapesInTheProgramTest() override
    {
        CloseMainWindow();
        SetBQExpertOptionsProc(nullptr);
    }

    // The appraisal of the type as fill and the bank's check leave it, in a folder of its own.
    std::unique_ptr<TQXReview> Built(uint16_t type, void (*fill)(TQXReview &), const std::string &folder)
    {
        std::filesystem::create_directories(Docs() + folder);
        auto built = spzappraisals::Appraisal(Docs() + folder, type, 0);
        fill(*built);
        appraisalshapes::Complete(*built);
        return built;
    }

    // The same written to its file and opened in a window of its own, as the user opens it.
    TFPosudekBar *Open(uint16_t type, void (*fill)(TQXReview &), const std::string &folder)
    {
        std::unique_ptr<TQXReview> built = Built(type, fill, folder);
        built->WriteToFile(built->FileName);
        Window->ValApplication().OpenDocument(built->FileName);
        QCoreApplication::processEvents();
        return dynamic_cast<TFPosudekBar *>(Window->ValApplication().ActiveWindow());
    }

    // The user turns to the window.
    void SwitchTo(TFPosudekBar *posudek)
    {
        if (!posudek)
            return;
        posudek->activateWindow();
        Window->ValApplication().ChangeActiveWnd(posudek);
        QCoreApplication::processEvents();
    }

    spzappraisals::FixedClock Clock;
};

}  // namespace banktest
