#pragma once

#include <QLineEdit>

// A line edit that tells when it gains and loses the keyboard focus, after its own handling.
class MyLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit MyLineEdit(QWidget *parent = nullptr);

signals:
    void focussed(bool hasFocus);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};
