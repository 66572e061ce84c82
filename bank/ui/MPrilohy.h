// The list of a bank document's source documents and attachments ("Podklady a přílohy"): one
// line per record with its number, title, page count and whether files are embedded, and a bar
// of how much of the recommended 4 MiB the embedded files take. An inspection protocol's window
// shows the same list of the protocol's own attachments, without the bar.
#pragma once

#include "QXHooks.h"
#include "RPFrame.h"

#include <functional>

class QLabel;
class QProgressBar;
class QTreeWidgetItem;
class TQXDataObject;
class TQXDataSeq;

class TFPrilohy : public TQXFrame {
    Q_OBJECT
public:
    // The protocol window's call of UpdateFrame.
    static constexpr int32_t kProtocolAttachments = 123456;

    explicit TFPrilohy(QWidget *owner);

    // mode kProtocolAttachments: the list "Prilohy.Podklady" of a protocol, no bar; any other:
    // the document's "Podklady" with the bar.
    void UpdateFrame(int32_t mode, int32_t param) override;
    void UpdateSizeIndicator();

    // The attachment dialog of a record (its files and texts); none: opening a line only redraws
    // it. The program sets it once the dialog exists; tests answer for the user.
    static TQXSeam<std::function<void(QWidget *parent, TQXDataObject &record)>> EditAttachment;

    bool SizeIndicatorOn = false;
    QLabel *Header, *SizeCaption;
    TQXDataSeq *QXDataSeq1;
    QWidget *BottomPanel;
    QProgressBar *SizeBar;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowLine(QTreeWidgetItem *row, const struct TBQAttachmentLine &line);
    const char *ListName() const;
    int ListHeight() const;
};

// The page creator of key 6.
TQXComponent *CreateBQPrilohyPage(TQXComponent *owner, TQXComponent *parent);
