// TFObjekt: the window in which one valued object of an appraisal is edited: the header
// (name, part, method, variant, whether the method is used) and below it the input frame of
// the variant. The window computes nothing itself; the live recalculation recomputes its
// method after every edit.
#pragma once

#include "ShellRegistry.h"

#include "MPosudek.h"
#include "QXLifetime.h"
#include "SelItems.h"

#include <QPointer>

#include <cstdint>
#include <vector>

class QListWidget;
class QTreeWidgetItem;
class QWidget;
class TQXCheckBox;
class TQXDataSeq;
class TQXFrame;
class TQXMethod;
class TQXMVariant;
class TQXObject;
class TQXSelection;
class TQXStringEdit;

// The header frame (TObjectHeader) and how it is made come from ShellRegistry().ObjectHeader.

class TFObjekt : public TFMdiForm {
    Q_OBJECT
public:
    // The object the next TFObjekt shows; its data becomes the pending form data.
    static void SetPendingObject(TQXObject *object);

    TFObjekt();
    TQXMethod *GetMethod() const { return FMethod; }
    TQXObject *Object() const { return FObject; }
    QWidget *MainFrame() const { return FMainFrame; }
    // The header and its controls (all null when no header is installed).
    const TObjectHeader &Header() const { return FHeader; }
    QListWidget *SideBar() const { return FSideBar; }
    // Lays the header out for the current method, with the name shown.
    void UpdateHeader();
    // The summary list that opened the window: a new name shows in the object's row at once,
    // and closing refreshes the whole row.
    void SetList(TQXDataSeq *list);

    // The variants of the current method in the order their positions count.
    std::vector<TQXMVariant *> VariantList() const;
    // Method chosen (index into "Methods"); fromLoad: the window's own loading.
    void MethodChanged(int64_t index, bool fromLoad);
    // Variant chosen by its position in VariantList.
    void VariantChanged(int64_t position, bool fromLoad);

private:
    void PartSetParams(TQXSelection *selection);
    void MethodSetParams(TQXSelection *selection);
    void VariantSetParams(TQXSelection *selection);
    void SideBarClick(int tag);
    void FormCloseQuery(bool &canClose);
    // The object's row while the object is in the list (the list may have been rebuilt).
    QTreeWidgetItem *ListRow() const;
    // The object or its method is leaving the document: the window closes without a question
    // and touches neither.
    void TargetGone();

    TQXGuard<TQXMethod> FMethod;
    TQXGuard<TQXObject> FObject;
    bool FGone = false;
    QWidget *FMainFrame = nullptr;
    QWidget *FPanel;
    TObjectHeader FHeader;
    QListWidget *FSideBar;
    TSelItems FParts, FMethods, FVariants;
    QPointer<TQXDataSeq> FListView;
};

// A window whose document object is leaving: it lets go of its form data, hides at once and
// closes without a question (its own close hooks must not touch the object either).
void CloseForGoneTarget(TQXForm *window);

// The method the window shows: an object window's, or what the cost editors find in it.
TQXMethod *MethodShownIn(QWidget *window);

// Opens the object window of an object of the appraisal shown in owner, as the summary lists
// do: pending object, the form, its list, registered as a child of owner, active and shown,
// the header laid out.
TFObjekt *OpenObjectWindow(TQXObject *object, TQXForm *owner, TQXDataSeq *list = nullptr);
