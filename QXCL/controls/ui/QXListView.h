// TQXListView: a report-style list of the elements of a list item, one row per element and
// one column per item path, with an optional new-line row. Enter or a double click opens an
// element (the new-line row adds one first), Insert copies the focused element below it,
// Delete removes it. Row numbering and texts: QXListModel.h.
#pragma once

#include "QXListModel.h"
#include "QXWinControl.h"

#include <QColor>
#include <QStringList>
#include <QTreeWidget>

#include <functional>
#include <string>
#include <vector>

class TQXList;

class TQXListView : public TQXControl<QTreeWidget>
{
  public:
    explicit TQXListView(QWidget *parent = nullptr, const char *reference = "");

    std::function<void(TQXListView *, TQXList *, TQXDataObject *)> OnInsertItem;
    std::function<void(TQXListView *, TQXList *, TQXDataObject *made, TQXDataObject *source, int32_t row)> OnCopyItem;
    std::function<void(TQXListView *, TQXList *, TQXDataObject *)> OnCreateInterface;
    std::function<void(TQXListView *, TQXList *, TQXDataObject *)> OnDeleteItem;
    std::function<void(TQXListView *, TQXList *, TQXDataObject *, bool &can)> OnCanDeleteItem;
    // The new-line row's own command, where adding takes more than an empty element (a dialog
    // that adds a complete one, or nothing); without it the row adds an empty element.
    std::function<void(TQXListView *)> OnAddLine;
    // A row's texts (Windows-1250) in the columns' order when the plain item texts will not do.
    std::function<std::vector<std::string>(TQXDataObject &)> OnGetRowTexts;
    bool EnableAdding = false;
    std::vector<TQXString> ColumnReferences;
    TQXString NaNRepresentation;
    QColor LastLineColor = QColor(0, 0, 0xFF);
    TQXString LastLineText;
    TQXString Icon1Reference;
    bool RememberSelIndex = true;
    bool AutoHeight = true;

    void GetData() override;
    void Loaded() override;
    TQXList *List() const;
    // Adds an element (a copy of the source row's when given) and its row; null when not.
    QTreeWidgetItem *InsertOneItem(int32_t index, QTreeWidgetItem *source);
    void DeleteFocused();
    int32_t RowValue(int32_t row) const { return FRows.Value(row); }

    bool OnVK_INSERT() override;
    bool OnVK_DELETE() override;
    bool OnVK_UP() override;
    bool OnVK_DOWN() override;
    bool IsEmptyList() const override { return topLevelItemCount() == 0; }

  protected:
    bool event(QEvent *event) override;

  private:
    void FillRow(QTreeWidgetItem *row, TQXDataObject &element);
    void SetAutoHeight();
    void Open();

    TQXListViewRows FRows;
};
