// The page "Dohlídky" of a bank document: the list of its inspection protocols, a new
// protocol filled from the valuation, and a protocol opened in its own window.
#pragma once

#include "QXHooks.h"
#include "RPFrame.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>

class QLabel;
class QTreeWidgetItem;
class TQXBasic;
class TQXDataObject;
class TQXDataSeq;
class TQXForm;

class TFBQProtokoly : public TQXFrame {
    Q_OBJECT
public:
    explicit TFBQProtokoly(QWidget *owner);

    void UpdateFrame(int32_t mode, int32_t param) override;

    // Creates the protocol's window (its data is pending as the next form's) set up for the
    // methodology and property type, bound to the line of the list; the page registers and
    // shows it. The program sets it once the window exists; unset, opening a line only
    // refreshes the protocol's price and its line.
    using TProtocolWindowProc = std::function<TQXForm *(TQXDataSeq *list, QTreeWidgetItem *line, uint8_t methodology,
                                                        uint8_t propertyType)>;
    static TQXSeam<TProtocolWindowProc> CreateProtocolWindow;

    // The open window of a protocol; null when none.
    TQXForm *ProtocolWindow(const TQXBasic *protocol) const;

    QLabel *Header;
    TQXDataSeq *QXDataSeq1;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void OpenProtocol(TQXDataSeq *seq, TQXBasic *element);
    // A protocol leaving the list takes its window with it first.
    void CloseProtocolWindow(const TQXBasic *protocol);

    std::map<const TQXBasic *, QPointer<TQXForm>> FWindows;
};

// The page creator of key 11.
TQXComponent *CreateBQProtokolyPage(TQXComponent *owner, TQXComponent *parent);
