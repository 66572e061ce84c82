// TFObjekt: the window in which one valued object of an appraisal is edited: its name, the
// method and variant shown, and below them the input frame of the variant. The window computes
// nothing itself; the live recalculation recomputes its method after every edit.
#pragma once

#include "MPosudek.h"

#include <vector>

class QComboBox;
class QListWidget;
class QWidget;
class TQXMethod;
class TQXMVariant;
class TQXObject;
class TQXStringEdit;

class TFObjekt : public TFMdiForm {
    Q_OBJECT
public:
    // The object the next TFObjekt shows; its data becomes the pending form data.
    static void SetPendingObject(TQXObject *object);

    TFObjekt();
    TQXMethod *GetMethod() const { return FMethod; }
    TQXObject *Object() const { return FObject; }
    QWidget *MainFrame() const { return FMainFrame; }
    QComboBox *MethodSelection() const { return FMetSelection; }
    QComboBox *VariantSelection() const { return FVarSelection; }
    TQXStringEdit *NameEdit() const { return FName; }
    QListWidget *SideBar() const { return FSideBar; }

    // The variants of the current method in the order their positions count.
    std::vector<TQXMVariant *> VariantList() const;
    // Method chosen (index into "Methods"); fromLoad: the window's own loading.
    void MethodChanged(int index, bool fromLoad);
    // Variant chosen by its position in VariantList.
    void VariantChanged(int position);

private:
    void FillMethods();
    void FillVariants();
    void SideBarClick(int tag);
    void FormCloseQuery(bool &canClose);

    TQXMethod *FMethod = nullptr;
    TQXObject *FObject = nullptr;
    QWidget *FMainFrame = nullptr;
    QWidget *FPanel;
    QWidget *FHeader;
    TQXStringEdit *FName;
    QComboBox *FMetSelection;
    QComboBox *FVarSelection;
    QListWidget *FSideBar;
};

// Opens the object window of an object of the appraisal shown in owner, as the summary lists
// do: pending object, the form, registered as a child of owner, active and shown.
TFObjekt *OpenObjectWindow(TQXObject *object, TQXForm *owner);
