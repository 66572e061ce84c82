// The nine photo page frames on a sheet (offscreen): each built from its layout, with the title,
// the slots where the printed page has them and each caption right under its picture, all
// bound to the sheet's items; a picture loaded into any slot, the scrolled eight-picture page's
// last one too, lands in that slot's file of the sheet.
#include "MFotoLayoutFrames.h"

#include "HookGuard.h"
#include "MFotoEditor.h"
#include "MFotoEditorFrame.h"
#include "QXMessageSink.h"
#include "PhotoLayouts.h"
#include "QXContainers.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXFile.h"
#include "QXImage.h"
#include "QXQt.h"
#include "QXStringEdit.h"
#include "RPForm.h"
#include "ScriptedDialogs.h"

#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds photo page frames over one sheet object and checks what each frame shows and what it
// writes back. The fixture creates the sheet, and Host puts a frame on a new form bound to it, so
// a test can fill or read the sheet and see the effect through the binding. Two tests walk the
// whole table returned by PhotoLayouts, while the one that loads a picture into a slot takes
// chosen kinds. The item array holds a title, eight files and eight captions, and its empty last
// element closes the list.
DataItem gPhotoSheetItems[] = {
    Stored("Titulek", QX_STRING), Stored("Soubor1", QX_FILE), Stored("Soubor2", QX_FILE), Stored("Soubor3", QX_FILE),
    Stored("Soubor4", QX_FILE),   Stored("Soubor5", QX_FILE), Stored("Soubor6", QX_FILE), Stored("Soubor7", QX_FILE),
    Stored("Soubor8", QX_FILE),   Stored("Popis1", QX_STRING), Stored("Popis2", QX_STRING), Stored("Popis3", QX_STRING),
    Stored("Popis4", QX_STRING),  Stored("Popis5", QX_STRING), Stored("Popis6", QX_STRING), Stored("Popis7", QX_STRING),
    Stored("Popis8", QX_STRING),  {},
};
TQXDataClass DC_T_PHOTO_SHEET("DC_T_PHOTO_SHEET", 1, gPhotoSheetItems);

// Members are destroyed in reverse order of declaration: Form goes while the sheet it is bound to
// still exists, and Hooks goes last. Frame is only borrowed; nothing here deletes it.
class PhotoLayoutFramesTest : public testing::Test {
protected:
    void SetUp() override
    {
        RegisterQXDataObject();
        TQXDataClass::RegisterDataClass(&DC_T_PHOTO_SHEET);
        Sheet.reset(TQXDataClassObject::CreateDCO(&DC_T_PHOTO_SHEET));
    }
    // The frame of the kind on a form bound to the sheet, as the attachment dialog makes it.
    TFFotoLayoutFrame *Host(int32_t kind)
    {
        // Cleared before its form is destroyed, so that it does not point at a dead frame if a
        // later step fails.
        Frame = nullptr;
        Form.reset();
        // Neither CreateForm nor CreateFotoLayoutFrame takes the sheet as an argument. It is
        // handed over beforehand by SetNextFormData and SetNextFrameData, so each of these calls
        // must stay ahead of the creation it serves.
        SetNextFormData(Sheet.get(), nullptr);
        Form.reset(CreateForm<TQXForm>());
        Form->resize(620, 560);
        Form->SetNextFrameData(Form.get(), Sheet.get(), nullptr);
        Frame = CreateFotoLayoutFrame(Form.get(), kind);
        return Frame;
    }

    testsupport::HookGuard Hooks;
    std::unique_ptr<TQXDataClassObject> Sheet;
    std::unique_ptr<TQXForm> Form;
    TFFotoLayoutFrame *Frame = nullptr;
};

TEST_F(PhotoLayoutFramesTest, EachKindPlacesItsSlotsWithCaptionsUnderThem)
{
    // The texts are in the sheet before any frame exists, so finding them in the edits shows that
    // the frame reads the bound items. Numbered captions reveal a swapped pair.
    Sheet->SetString("Titulek", "Pohled z ulice");
    for (int n = 1; n <= 8; ++n)
        Sheet->SetString(("Popis" + std::to_string(n)).c_str(), TQXString(("popisek " + std::to_string(n)).c_str()));
    for (const TPhotoLayout &layout : PhotoLayouts()) {
        SCOPED_TRACE(layout.ClassName);
        ASSERT_TRUE(Host(layout.Kind));
        EXPECT_EQ(Frame->objectName().toStdString(), std::string(layout.ClassName + 1));
        EXPECT_EQ(&Frame->Layout(), &layout);
        EXPECT_EQ(Frame->TitleEdit->text(), QStringLiteral("Pohled z ulice"));
        ASSERT_EQ(Frame->SlotCount(), static_cast<int>(layout.Slots.size()));
        ASSERT_EQ(Frame->Captions.size(), layout.Slots.size());
        EXPECT_EQ(Frame->ScrollBox != nullptr, layout.Kind == 9);
        for (int i = 0; i < Frame->SlotCount(); ++i) {
            const TPhotoSlot &s = layout.Slots[static_cast<std::size_t>(i)];
            TQXImage *slot = Frame->Slot(i);
            // the picture panel's minimum height of 125 holds in the lower slots
            EXPECT_EQ(slot->geometry(), QRect(s.Left, s.Top, s.Width, std::max(s.Height, 125))) << s.File;
            EXPECT_STREQ(slot->Reference.ToCharPtr(), s.File);
            EXPECT_EQ(slot->PictureWidth, s.WidthCm);
            EXPECT_EQ(slot->PictureHeight, s.HeightCm);
            EXPECT_TRUE(slot->OnConvert && slot->OnGetPictureMatrix) << s.File;
            EXPECT_EQ(slot->DataObject(), Sheet.get()) << s.File;
            // the caption of its own number, right under the picture and within its width
            TQXStringEdit *caption = Frame->Captions[static_cast<std::size_t>(i)];
            // Geometry is relative to the parent widget, so the comparisons below mean something
            // only when picture and caption share a parent.
            EXPECT_EQ(caption->parentWidget(), slot->parentWidget());
            // QRect::bottom() is the last row inside the rectangle, so + 2 leaves one empty row: a
            // picture at top 10 and 125 high ends at row 134, and its caption starts at 136.
            EXPECT_EQ(caption->geometry().top(), slot->geometry().bottom() + 2) << s.Caption;
            EXPECT_GE(caption->geometry().left(), s.Left) << s.Caption;
            EXPECT_LE(caption->geometry().right(), s.Left + s.Width) << s.Caption;
            EXPECT_GE(caption->height(), 14) << s.Caption;
            for (TQXImage *other : Frame->Images)
                EXPECT_FALSE(caption->geometry().intersects(other->geometry())) << s.Caption << " over " << other->Reference.ToCharPtr();
            EXPECT_EQ(caption->text().toStdString(), "popisek " + std::to_string(i + 1));
        }
        // rows of two: the captions share their line, left under left
        if (layout.Kind == 6 || layout.Kind == 8 || layout.Kind == 9)
            EXPECT_EQ(Frame->Captions[0]->y(), Frame->Captions[1]->y());
        if (layout.Kind == 5)
            EXPECT_EQ(Frame->Captions[1]->y(), Frame->Captions[2]->y());
        if (const QByteArray dir = qgetenv("VALMERO_SCREENSHOT_DIR"); !dir.isEmpty())
            Form->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/layout-%1.png").arg(layout.Kind));
    }
    EXPECT_EQ(CreateFotoLayoutFrame(Form.get(), 4), nullptr);
    EXPECT_EQ(CreateFotoLayoutFrame(Form.get(), 20), nullptr);
}

TEST_F(PhotoLayoutFramesTest, APictureLoadedIntoASlotIsThatSlotsFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("zahrada.png"));
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(qRgb(30, 160, 60));
    ASSERT_TRUE(picture.save(path));
    // Slot counts from 0 while the sheet's items count from 1: {6, 3} is the fourth picture of
    // kind 6 and belongs in Soubor4.
    const struct {
        int32_t Kind;
        int Slot;
    } cases[] = {{1, 0}, {6, 3}, {7, 4}, {9, 7}, {30, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Kind);
        // Each case needs a new sheet, since a file left from the case before would fail the check
        // that the other items are empty.
        Sheet.reset(TQXDataClassObject::CreateDCO(&DC_T_PHOTO_SHEET));
        ASSERT_TRUE(Host(c.Kind));
        ASSERT_TRUE(Frame->Slot(c.Slot)->LoadFromFile(path));
        // All eight items are looked at, even those the page has no slot for, so a picture stored
        // twice or in the wrong item fails. A null file counts as empty.
        for (int n = 1; n <= 8; ++n) {
            TQXFile *file = Sheet->GetFile(("Soubor" + std::to_string(n)).c_str());
            EXPECT_EQ(file && !file->IsEmpty(), n == c.Slot + 1) << n;
        }
        const TQXFile *stored = Sheet->GetFile(("Soubor" + std::to_string(c.Slot + 1)).c_str());
        ASSERT_TRUE(stored);
        EXPECT_EQ(std::string(stored->GetName().c_str()), "zahrada.jpg");
    }
}

// The edit command of every slot, the scrolled page's last one too, opens its own picture in the
// photo editor; an empty slot opens nothing.
TEST_F(PhotoLayoutFramesTest, EditingASlotsPictureOpensThePhotoEditor)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("kuchyn.bmp"));
    QImage picture(50, 30, QImage::Format_RGB32);
    picture.fill(qRgb(200, 150, 60));
    ASSERT_TRUE(picture.save(path));
    std::vector<std::string> edited;
    testsupport::ScriptedDialogs script;
    // Runs while the editor is open: it notes the file name without its folder, presses Cancel as
    // a user would and returns the dialog's result.
    const auto cancel = [&](TFFotoEditor &editor) {
        edited.push_back(std::filesystem::path(QXToUtf8(editor.FileName)).filename().string());
        editor.FFotoEditorFrame1->CancelButton->click();
        return editor.result();
    };
    const TQXMessageSinkGuard no([](const TQXString &, const TQXString &, unsigned) { return IDNO; });
    for (const TPhotoLayout &layout : PhotoLayouts()) {
        SCOPED_TRACE(layout.ClassName);
        Sheet.reset(TQXDataClassObject::CreateDCO(&DC_T_PHOTO_SHEET));
        ASSERT_TRUE(Host(layout.Kind));
        TQXImage *last = Frame->Slot(Frame->SlotCount() - 1);
        edited.clear();
        last->ImageEditClick();
        EXPECT_TRUE(edited.empty()) << "an empty slot";
        ASSERT_TRUE(last->LoadFromFile(path));
        // This QByteArray constructor copies the bytes, so the saved state stays as it was
        // whatever the editor does to the file.
        const QByteArray before(Sheet->GetFile(layout.Slots.back().File)->GetFile().Memory(),
                                static_cast<qsizetype>(Sheet->GetFile(layout.Slots.back().File)->GetFile().Size()));
        // The script must be in place before the click that opens the editor.
        script.Form<TFFotoEditor>(cancel);
        last->ImageEditClick();
        EXPECT_EQ(edited, std::vector<std::string>{"kuchyn.jpg"});
        TQXFile *file = Sheet->GetFile(layout.Slots.back().File);
        EXPECT_EQ(QByteArray(file->GetFile().Memory(), static_cast<qsizetype>(file->GetFile().Size())), before)
            << "cancelled and not kept";
    }
}

}  // namespace
