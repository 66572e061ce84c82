// TFProfil, "Správa profilů - ADMIN MODE": the administrator's editor of the report catalogue
// (templates, their RTF variants and the profiles choosing one variant per template), held by
// the main window's report engine. TFProfilDotaz asks for a profile's name.
#pragma once

#include "QXHooks.h"
#include "ToolWindow.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTreeWidget;
class TQXTreeView;
class QTreeWidgetItem;
class TFMainWindow;
class TFVyhledat;
class TQXReporter;
class TQXRichText;
class TSouborProfilu;
class TWPDocument;
struct SelItem;
struct TWPObject;

class TFProfilDotaz : public QDialog {
    Q_OBJECT
public:
    explicit TFProfilDotaz(QWidget *parent = nullptr);
    // Shows the dialog modally; "OK" copies the edit's text into target.
    int Ask(QString &target);
    void Confirm();

    QLabel *Prompt;
    QLineEdit *Edit;
    QPushButton *OkButton, *CancelButton;

private:
    QString *FTarget = nullptr;
};

// The character before the cursor becomes part of a template command (hidden text) when the
// one before it is: typing right after a command goes on with it. cursor: a position of the
// body. True when a character changed.
bool ExtendTemplateCommand(TWPDocument &doc, int32_t cursor);

// Node kinds of the tree (data role Qt::UserRole) and the roles of identifier and image.
enum : int { pnTemplate = 0, pnVariant = 1 };
inline constexpr int ProfilIdRole = 0x0101;
inline constexpr int ProfilImageRole = 0x0102;
// Tag of a picture placeholder of the report engine.
inline constexpr uint32_t PicturePlaceholderTag = 999;

class TFProfil : public TToolWindow {
    Q_OBJECT
public:
    explicit TFProfil(TQXReporter &reporter, QWidget *parent = nullptr);
    ~TFProfil() override;

    void FillProfileSelection();
    void FillTree();
    void ShowProfileVariants(int32_t profileId);
    // Makes a profile of the table current and the engine's active one (-1: none).
    void SelectProfile(int32_t profileId);
    int32_t CurrentProfile() const;
    // Whether the current profile is a system profile (the picture beside the selection).
    bool CurrentIsSystem() const;

    void NewProfile();
    void RenameProfile();
    void CopyProfile();
    void DeleteProfile();

    // The tree's context menu for a node (null: empty space); only the items that apply are
    // visible.
    QMenu *ContextMenu(QTreeWidgetItem *node);
    void SetVariant();
    void RenameNode();
    void NewTemplate();
    void NewVariant();
    void RemoveTemplate();
    void RemoveVariant();
    void CopyVariant();
    // An in-place edit of a node's caption accepted.
    void AcceptRename(QTreeWidgetItem *node, const QString &text);

    // The editor's text into the shown variant.
    void StoreVariantText();
    void WriteChanges();
    void DiscardChanges();
    bool Modified() const;

    // Hidden style of the selection on or off.
    void MarkCommand(bool on);
    void SetPageBreak(bool on);
    void InsertPageField(const char *name);
    void InsertPicture();
    void StoreReference();
    void ShowReference();
    void ShowPictureSize();
    void StorePictureSize();
    void FixObjectTag();
    // "Button1": the selected cells of a table row combined.
    void CombineCells();

    void Find();
    void FindNext();

    QTreeWidgetItem *TemplateNode(int32_t templateId) const;
    QTreeWidgetItem *VariantNode(int32_t variantId) const;
    // The variant the editor shows, -1 for none.
    int32_t ShownVariant() const { return FShown; }
    // The selected object of the editor (a picture), null when the selection is none.
    TWPObject *SelectedObject();

    TQXTreeView *Tree;
    TQXRichText *Editor;
    QListWidget *Styles;
    QComboBox *Profiles;
    QLabel *ProfilePicture, *Status;
    QPushButton *NewButton, *DeleteButton, *RenameButton, *CopyButton;
    QPushButton *MarkButton, *UnmarkButton, *StyleButton, *CopyVariantButton, *CombineButton;
    QCheckBox *ShowCommands, *ShowGridlines;
    QPushButton *WriteButton, *DiscardButton, *CloseButton;
    QPushButton *PageBreakButton, *NoPageBreakButton, *FindButton, *FindNextButton;
    QLineEdit *Reference;
    QPushButton *ReferenceShowButton, *ReferenceStoreButton;
    QPushButton *PictureButton, *PageCountButton, *PageNumberButton, *TagButton;
    QLineEdit *PictureHeight, *PictureWidth;
    QPushButton *SizeShowButton, *SizeStoreButton;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    TSouborProfilu *Catalogue() const;
    void SetModified();
    void ClearModified();
    void ChooseNode(QTreeWidgetItem *node);
    void LoadVariantText(const std::string &rtf);
    void TextChanged();
    void Rebuild();
    QString TemplateCaption(int32_t templateId) const;
    void StartEdit(QTreeWidgetItem *node);
    int32_t MenuTemplate() const;
    // Places the editor's cursor on a body position (the selection of length characters).
    void SelectModelRange(int32_t start, int32_t length);

    TQXReporter &FReporter;
    SelItem *FTable = nullptr;
    int FCurrent = -1;
    bool FAllowRename = false;
    bool FReady = false;
    // the catalogue holds the user's part as read at start: false after a reload of the system
    // part alone, when writing the user's part would replace the user's profiles with nothing
    bool FWithUserPart = true;
    bool FExtending = false;
    int32_t FShown = -1;
    QTreeWidgetItem *FMenuNode = nullptr;
    QMenu *FMenu = nullptr;
    QAction *FMenuItems[6] = {};
    QString FSearchText;
    int32_t FSearchVariant = -1;
    int32_t FSearchPos = 0;
};
extern TFProfil *WProfil;

void InstallProfileEditorCommands(TFMainWindow &w);
