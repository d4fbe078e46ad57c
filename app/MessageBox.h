#pragma once

#include <QDialog>

namespace Ui {
class MessageBox;
}

// The one prompt window: information, confirmations, the password entry and the offline type
// choice. It deletes itself on close and reports exactly one Decline, after SendData when the
// positive button was pressed.
class MessageBox : public QDialog
{
    Q_OBJECT

public:
    enum BoxType : int {
        Preconfiguration = 1,
        Information = 4,
        Authorization = 5,
        RequestResult = 6,
        WriteConfirm = 7,
        PortFailure = 8,
        JournalClearConfirm = 9,
        EventsClearConfirm = 10,
        FirmwareUpdateConfirm = 11,
        CloseConfirm = 13
    };
    Q_ENUM(BoxType)

    explicit MessageBox(QWidget *parent = nullptr);
    ~MessageBox() override;

    void SetType(MessageBox::BoxType type);
    void SetHeader(const QString &text);
    void SetText(const QString &text);
    // Enter and the first focus go to the button that declines.
    void MakeDeclineDefault();
    void SetPendingRequest(int request);
    int PendingRequest() const;

signals:
    void SendData(MessageBox::BoxType type, int index1, int index2, QString txtBx1);
    void Decline(MessageBox::BoxType type);

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void Apply();
    void Close();

private:
    Ui::MessageBox *ui;
    BoxType boxType = BoxType(0);
    bool closedByButton = false;
    int pendingRequest = 0;
};
