// TQXShape: a rectangle or ellipse on a form that may belong to one of ten colour groups;
// changing a group's pen or brush repaints every shape of the group at once
// (TQXShapeGroups in QXPictureModel.h).
#pragma once

#include "QXPictureModel.h"

#include <QBrush>
#include <QPen>
#include <QWidget>

class TQXShape : public QWidget
{
  public:
    enum eShapeKind : uint8_t { stRectangle, stEllipse };

    explicit TQXShape(QWidget *parent = nullptr);
    ~TQXShape() override;

    eShapeKind Kind = stRectangle;
    QPen Pen;
    QBrush Brush;
    int32_t Group() const { return FMember.Group; }
    // Above 9 is 9; 0 or more takes the group's look.
    void SetGroup(int32_t group);
    // The outline / fill of every shape of a group, colour 0x00BBGGRR.
    static void ChangePenColor(int32_t group, uint32_t color) { TQXShapeGroups::Instance().ChangePenColor(group, color); }
    static void ChangeBrushColor(int32_t group, uint32_t color)
    {
        TQXShapeGroups::Instance().ChangeBrushColor(group, color);
    }

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    TQXShapeGroups::TMember FMember;
};
