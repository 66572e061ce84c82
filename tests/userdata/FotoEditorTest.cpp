// The editing protocol of a picture kept in a file item: the copy in the process's own
// temporary folder, the modal editor and the closing question that decides what the item
// takes back.
#include "HookGuard.h"
#include "MFotoEditor.h"
#include "MFotoEditorFrame.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXFile.h"
#include "QXImage.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "RPForm.h"
#include "ScriptedDialogs.h"

#include <QBuffer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace
{

// Runs the picture editor on a file item without a user and checks what the item holds afterwards.
// The fixture builds a data object with one file field and a form whose panel shows it. Store puts
// a picture into the item, RunWith scripts the next editor run, and EditImageItem carries that run
// out while a message sink answers the closing question. Script and sink must be in place before
// EditImageItem is called, because its result already depends on both.
DataItem gFotoItems[] = {{"Foto", QX_FILE, 0, 0, 0, true, nullptr}, {}};
TQXDataClass DC_T_FOTO("DC_T_FOTO", 1, gFotoItems);

class TFotoForm : public TQXForm
{
  public:
    TFotoForm()
    {
        resize(300, 220);
        // The name has to match the entry in gFotoItems, which ties the panel to its item.
        Panel = new TQXImage(this, "Foto");
        Panel->setGeometry(10, 10, 250, 180);
    }
    TQXImage *Panel;
};

QImage Meadow(int w = 40, int h = 30)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(40, 160, 60));
    return image;
}

class FotoEditorProtocolTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        RegisterQXDataObject();
        TQXDataClass::RegisterDataClass(&DC_T_FOTO);
        Data.reset(TQXDataClassObject::CreateDCO(&DC_T_FOTO));
        // The data object is announced before CreateForm so that the form finds it while it is
        // being built. Only the raw pointer is passed, Data keeps the ownership.
        SetNextFormData(Data.get(), nullptr);
        Form.reset(CreateForm<TFotoForm>());
    }
    // The item holds the picture under the name, as a document keeps it.
    void Store(const QImage &image, const char *name, const char *format = "JPEG")
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(image.save(&buffer, format));
        // GetFile gives the item's own pointer by reference, so an object created here lands in
        // the item itself.
        TQXFile *&file = Data->GetFile("Foto");
        if (!file)
            file = new TQXFile();
        file->Clear();
        file->GetFile().WriteBuffer(bytes.constData(), bytes.size());
        file->ChangeName(name);
        Form->Panel->GetData();
    }
    QByteArray Stored()
    {
        TQXFile *file = Data->GetFile("Foto");
        // The bytes are copied, so a value kept from before an edit does not change with the item.
        return file ? QByteArray(file->GetFile().Memory(), qsizetype(file->GetFile().Size())) : QByteArray();
    }
    // The next run of the editor as the user would: the picture framed, then a way of closing.
    void RunWith(std::function<void(TFFotoEditor &)> close)
    {
        // close is captured by value because the script runs later, inside EditImageItem, after
        // RunWith has returned. Whatever close refers to must still be alive then.
        Script.Form<TFFotoEditor>([this, close](TFFotoEditor &editor) {
            ++Runs;
            EditedPath = QXToUtf8(editor.FileName);
            // Noted from inside the run, since the copy is expected to be gone once EditImageItem
            // returns.
            FileWhileOpen = std::filesystem::exists(EditedPath);
            editor.FFotoEditorFrame1->QXButton2Click();
            close(editor);
            return editor.result();
        });
    }

    // Members are destroyed in reverse order: the form goes before the data it points to, and the
    // hook guard goes last.
    testsupport::HookGuard Hooks;
    testsupport::ScriptedDialogs Script;
    std::unique_ptr<TQXDataClassObject> Data;
    std::unique_ptr<TFotoForm> Form;
    int Runs = 0;
    std::string EditedPath;
    bool FileWhileOpen = false;
};

TEST_F(FotoEditorProtocolTest, AnEmptyItemOpensNothing)
{
    RunWith([](TFFotoEditor &) {});
    EXPECT_FALSE(EditImageItem(*Form->Panel));
    // a name without contents is empty too
    TQXFile *file = Data->GetFile("Foto");
    ASSERT_TRUE(file);
    file->ChangeName("dum.jpg");
    EXPECT_FALSE(EditImageItem(*Form->Panel));
    EXPECT_EQ(Runs, 0);
}

TEST_F(FotoEditorProtocolTest, TheAnswerToTheClosingQuestionDecides)
{
    enum TClose { ByOk, ByCancel, ByTitleBar };
    const struct {
        TClose Close;
        int Answer;
        bool Taken;
    } cases[] = {
        {ByOk, IDNO, false},       // the picture written by "Ok" is dropped with the copy
        {ByCancel, IDYES, true},   // "Zrušit" and Yes: the document takes it
        {ByOk, IDYES, true},       {ByCancel, IDNO, false},
        {ByTitleBar, IDYES, true}, // the title bar asks the same
    };
    for (const auto &c : cases) {
        // One number tells the cases apart: with the Win32 values IDYES 6 and IDNO 7, ByCancel
        // answered Yes traces as 1 * 10 + 6 = 16.
        SCOPED_TRACE(int(c.Close) * 10 + c.Answer);
        Store(Meadow(), "dum.jpg");
        const QByteArray before = Stored();
        int asked = 0;
        const TQXMessageSinkGuard sink([&](const TQXString &text, const TQXString &caption, unsigned flags) {
            ++asked;
            EXPECT_EQ(QXToUtf8(text), "Chcete zapsat provedené změny?");
            EXPECT_EQ(QXToUtf8(caption), "Dotaz");
            // The mask leaves only the set of buttons, so an icon or default-button flag does not
            // matter here.
            EXPECT_EQ(flags & MB_TYPEMASK, unsigned(MB_YESNO));
            return c.Answer;
        });
        RunWith([&](TFFotoEditor &editor) {
            if (c.Close == ByOk)
                editor.FFotoEditorFrame1->SaveButton->click();
            else if (c.Close == ByCancel)
                editor.FFotoEditorFrame1->CancelButton->click();
            else {
                // QDialog turns a close event into a rejection only while it is visible, hence
                // show() before close().
                editor.show();
                editor.close();
            }
        });
        EXPECT_EQ(EditImageItem(*Form->Panel), c.Taken);
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(FileWhileOpen);
        EXPECT_FALSE(std::filesystem::exists(EditedPath));
        if (!c.Taken) {
            EXPECT_EQ(Stored(), before);
            continue;
        }
        // edited as dum.jpg, written back as JPEG, and the panel shows the framed picture
        EXPECT_EQ(std::filesystem::path(EditedPath).filename(), "dum.jpg");
        EXPECT_EQ(QXToUtf8(TQXString(Data->GetFile("Foto")->GetName())), "dum.jpg");
        EXPECT_TRUE(Stored().startsWith("\xFF\xD8"));
        EXPECT_NE(Stored(), before);
        ASSERT_FALSE(Form->Panel->Picture().isNull());
        // The meadow's colour (40, 160, 60) has a qGray of 103, so a corner below 40 can only come
        // from the frame. The centre must keep its green, and 120 instead of 160 leaves room for
        // JPEG losses.
        EXPECT_LT(qGray(Form->Panel->Picture().pixel(0, 0)), 40);
        EXPECT_GT(qGreen(Form->Panel->Picture().pixel(20, 15)), 120);
    }
}

TEST_F(FotoEditorProtocolTest, AStoredPathStaysInTheProcessFolderWhichIsEmptiedAfterwards)
{
    Store(Meadow(), "../../x.jpg");
    const TQXMessageSinkGuard yes([](const TQXString &, const TQXString &, unsigned) { return IDYES; });
    RunWith([](TFFotoEditor &editor) { editor.FFotoEditorFrame1->SaveButton->click(); });
    ASSERT_TRUE(EditImageItem(*Form->Panel));
    const std::filesystem::path folder = FotoEditorTempFolder();
    // Of "../../x.jpg" only the last part survives, so the copy cannot land outside the folder.
    EXPECT_EQ(std::filesystem::path(EditedPath), folder / "x.jpg");
    EXPECT_EQ(QXToUtf8(TQXString(Data->GetFile("Foto")->GetName())), "x.jpg");
    EXPECT_TRUE(Stored().startsWith("\xFF\xD8"));
    // FotoEditorTempFolder made it again: nothing of the edit is left in it
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    std::filesystem::remove(folder);
}

TEST_F(FotoEditorProtocolTest, OkForAVanishedFileKeepsTheEditorOpen)
{
    Store(Meadow(), "dum.jpg");
    const QByteArray before = Stored();
    int asked = 0;
    const TQXMessageSinkGuard sink([&](const TQXString &, const TQXString &, unsigned) {
        ++asked;
        return IDNO;
    });
    bool openAfterOk = false;
    RunWith([&](TFFotoEditor &editor) {
        editor.show();
        std::filesystem::remove(EditedPath);
        editor.FFotoEditorFrame1->SaveButton->click();
        // Both halves are read between the two clicks: Ok must neither close the window nor reach
        // the question. The Cancel click that follows then ends the run, and its question is
        // answered with No.
        openAfterOk = editor.isVisible() && asked == 0;
        editor.FFotoEditorFrame1->CancelButton->click();
    });
    EXPECT_FALSE(EditImageItem(*Form->Panel));
    EXPECT_TRUE(openAfterOk);
    EXPECT_EQ(Stored(), before);
}

} // namespace
