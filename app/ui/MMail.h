// TFMail: the internal mail window "Elektronická pošta". The user checks the message and
// sends it over SMTP (platform/mail) on a worker thread; the window shows the progress and
// the outcome and stays open after a failure.
#pragma once

#include "MailSend.h"
#include "QXString.h"

#include <QWidget>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QTreeWidget;

class TFMail : public QWidget {
    Q_OBJECT
public:
    explicit TFMail(QWidget *parent = nullptr);
    ~TFMail() override;

    // 0 composing, 1 sending, 2 aborted, 3 sent, negative: the failure's code.
    int32_t State() const { return FState; }

    int AddAttachment(const TQXString &path);
    int AddAttachments(const std::vector<TQXString> &paths);
    int RemoveAttachment(int index);
    const TMailAttachments &Attachments() const { return FAttachments; }

    void SetFields(const TQXString &to, const TQXString &cc, const TQXString &subject, const TQXString &body);
    // "Odeslat": starts the worker thread with the message of the window and the options.
    void Send();

    QLineEdit *QXStringEdit1, *QXStringEdit2, *QXStringEdit3, *QXStringEdit4;
    QTreeWidget *QXListView1;
    QTextEdit *QXRichText1;
    QWidget *QXPanel4, *QXPanel5;
    QPushButton *QXButton1, *QXButton2, *QXButton3, *QXButton4, *QXButton5;
    QLabel *QXLabel6;

Q_SIGNALS:
    // The message went out: files written for it alone may go.
    void Sent();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void RefreshList();
    void Finished(int32_t state, const QString &status);
    void StopThread();

    int32_t FState = 0;
    TMailAttachments FAttachments;
    std::thread FThread;
    std::shared_ptr<std::atomic<bool>> FCancel;
};

// The open mail window (null when none).
extern TFMail *WMail;

// Fills and shows the internal window (reusing an open one); 0, or 11 when a listed
// attachment is missing. Returns before anything is sent.
int ShowMailWindow(const TQXString &to, const TQXString &cc, const TQXString &subject,
                   const std::vector<TQXString> &attachments, const TQXString &body);
