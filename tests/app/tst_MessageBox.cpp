/*
 * Checks how a message box looks for its type and what it answers through its two signals,
 * SendData and Decline. A case sets the type first, attaches an Answers recorder, then shows the
 * box and works it with mouse and key events. A closed box deletes itself later, so cases hold it
 * in a QPointer and call DeleteClosed before they look at the result. Applying gives SendData and
 * then Decline; the other ways out tested here give a single Decline.
 */
#include "app/MessageBox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

Q_DECLARE_METATYPE(MessageBox::BoxType)

class tst_MessageBox : public QObject
{
    Q_OBJECT

private:
    template <typename T> static T *Control(MessageBox *box, const char *name)
    {
        T *control = box->findChild<T *>(QString::fromLatin1(name));
        // Stops the whole test program, so callers can use the result without a null check.
        // QVERIFY would not compile here, as it returns without a value.
        if (!control)
            qFatal("no control %s", name);
        return control;
    }

    // Records both answers of a box in order, "S" for SendData and "D" for Decline.
    struct Answers
    {
        // One list for both signals keeps their relative order, which the separate data and
        // declined lists cannot show.
        QStringList order;
        QList<QVariantList> data;
        QList<MessageBox::BoxType> declined;

        void Watch(MessageBox *box)
        {
            // The lambdas keep a pointer to this recorder, and a box can still send Decline while
            // it is being deleted. The recorder must therefore outlive the box and must not be
            // copied or moved after Watch.
            QObject::connect(box, &MessageBox::SendData, [this](MessageBox::BoxType type, int i1, int i2, QString t) {
                order << "S";
                data << QVariantList{int(type), i1, i2, t};
            });
            QObject::connect(box, &MessageBox::Decline, [this](MessageBox::BoxType type) {
                order << "D";
                declined << type;
            });
        }
    };

    static MessageBox *ShownPasswordBox(Answers &answers)
    {
        auto *box = new MessageBox;
        box->SetType(MessageBox::Authorization);
        answers.Watch(box);
        box->show();
        return box;
    }

    // deleteLater normally takes effect once control returns to the event loop, which does not
    // happen inside a test function. The pending deletions are sent by hand instead, for all
    // objects, since the receiver is null.
    static void DeleteClosed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

private slots:
    void looksFollowTheType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("shown"); // of firstLabel, firstCmBx, secondLabel, secondCmBx, thirdLabel, firstTxtBx, infoLabel
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("apply");
        QTest::addColumn<QString>("close"); // empty: hidden
        QTest::addColumn<QSize>("size");
        // In "1100000" the first two places are set: firstLabel and firstCmBx are in view and the
        // other five controls are hidden.
        QTest::newRow("1 type choice") << 1 << "1100000" << "Предварительная настройка" << "Информация" << "Создать"
                                       << "Отмена" << QSize(350, 150);
        QTest::newRow("4 information") << 4 << "0000001" << "Предварительная настройка:" << "Информация"
                                       << "Закрыть окно" << "" << QSize(300, 150);
        // "0000110" stands for thirdLabel and firstTxtBx. The expected info text is still given,
        // because it is compared even while its label is hidden.
        QTest::newRow("5 password") << 5 << "0000110" << "Авторизация" << "Информация" << "Принять" << "Отмена"
                                    << QSize(350, 150);
        QTest::newRow("6 result") << 6 << "0000001" << "Предварительная настройка:" << "Информация" << "Закрыть окно"
                                  << "" << QSize(300, 150);
        QTest::newRow("7 write") << 7 << "0000001" << "Запись конфигурации устройства"
                                 << "Конфигурация устройства будет перезаписана, а устройство - перезагружено. Продолжить?"
                                 << "Продолжить" << "Отмена" << QSize(330, 150);
        QTest::newRow("8 port failure") << 8 << "0000001" << "Критическая ошибка"
                                        << "Возникли неполадки с COM-портом, сохранить конфигурацию устройства?"
                                        << "Сохранить" << "Закрыть" << QSize(330, 150);
        QTest::newRow("9 journal clear") << 9 << "0000001" << "Запрос на очистку событий"
                                         << "Информация о журнале будет очищена. Продолжить?" << "Продолжить"
                                         << "Отмена" << QSize(330, 150);
        QTest::newRow("10 events clear") << 10 << "0000001" << "Запрос на очистку событий"
                                         << "Информация о событиях будет очищена. Продолжить?" << "Продолжить"
                                         << "Отмена" << QSize(330, 150);
        QTest::newRow("11 firmware") << 11 << "0000001" << "Обновление ПО устройства"
                                     << "ВНИМАНИЕ! Программное обеспечение будет обновлено. Продолжить?"
                                     << "Продолжить" << "Отмена" << QSize(330, 150);
        QTest::newRow("13 closing") << 13 << "0000001" << "Закрытие программы" << "Информация" << "Закрыть"
                                    << "Не закрывать" << QSize(330, 150);
    }

    void looksFollowTheType()
    {
        QFETCH(int, type);
        QFETCH(QString, shown);
        QFETCH(QString, header);
        QFETCH(QString, text);
        QFETCH(QString, apply);
        QFETCH(QString, close);
        QFETCH(QSize, size);
        QPointer<MessageBox> box = new MessageBox;
        box->SetType(MessageBox::BoxType(type));
        const char *const names[] = {"firstLabel", "secondLabel", "thirdLabel", "infoLabel"};
        QString visible;
        // The box is never shown in this case, so isVisible would be false for all its children;
        // isHidden tells which ones were hidden on purpose.
        visible += Control<QLabel>(box, names[0])->isHidden() ? '0' : '1';
        visible += Control<QComboBox>(box, "firstCmBx")->isHidden() ? '0' : '1';
        visible += Control<QLabel>(box, names[1])->isHidden() ? '0' : '1';
        visible += Control<QComboBox>(box, "secondCmBx")->isHidden() ? '0' : '1';
        visible += Control<QLabel>(box, names[2])->isHidden() ? '0' : '1';
        visible += Control<QLineEdit>(box, "firstTxtBx")->isHidden() ? '0' : '1';
        visible += Control<QLabel>(box, names[3])->isHidden() ? '0' : '1';
        QCOMPARE(visible, shown);
        QCOMPARE(Control<QLabel>(box, "headerLabel")->text(), header);
        QCOMPARE(Control<QLabel>(box, "infoLabel")->text(), text);
        QCOMPARE(Control<QPushButton>(box, "applyBtn")->text(), apply);
        // An empty expected text means the button must be hidden, and its text is then not
        // compared.
        QCOMPARE(Control<QPushButton>(box, "closBtn")->isHidden(), close.isEmpty());
        if (!close.isEmpty())
            QCOMPARE(Control<QPushButton>(box, "closBtn")->text(), close);
        QCOMPARE(box->size(), size);
        QCOMPARE(Control<QComboBox>(box, "secondCmBx")->count(), 0);
        // The window type bits are masked out and the rest compared exactly, so an additional hint
        // would fail as well as a missing one.
        QCOMPARE(box->windowFlags() & ~Qt::WindowType_Mask,
                 Qt::WindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint));
        // This box was not shown or closed, so nothing else deletes it.
        delete box;
    }

    void applySendsDataThenDecline()
    {
        Answers answers;
        QPointer<MessageBox> box = new MessageBox;
        box->SetType(MessageBox::Preconfiguration);
        box->SetPendingRequest(13);
        QCOMPARE(box->PendingRequest(), 13);
        answers.Watch(box);
        box->show();
        Control<QComboBox>(box, "firstCmBx")->setCurrentIndex(4);
        QTest::mouseClick(Control<QPushButton>(box, "applyBtn"), Qt::LeftButton);
        DeleteClosed();
        QVERIFY(box.isNull());
        QCOMPARE(answers.order, QStringList({"S", "D"}));
        // Type 1, the index 4 chosen above, then -1, which is the current index of a combo box
        // without items, as the second one is here.
        QCOMPARE(answers.data.first(), QVariantList({1, 4, -1, QString()}));
        QCOMPARE(answers.declined, QList<MessageBox::BoxType>{MessageBox::Preconfiguration});
    }

    void everyOtherWayOutDeclinesOnce_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("escape"); // else the close button
        // The information box hides its close button, so Escape is the way to leave it without
        // applying.
        QTest::newRow("escape on information") << 4 << true;
        QTest::newRow("escape on password") << 5 << true;
        QTest::newRow("cancel on write") << 7 << false;
    }

    void everyOtherWayOutDeclinesOnce()
    {
        QFETCH(int, type);
        QFETCH(bool, escape);
        Answers answers;
        QPointer<MessageBox> box = new MessageBox;
        box->SetType(MessageBox::BoxType(type));
        answers.Watch(box);
        box->show();
        if (escape)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            QTest::mouseClick(Control<QPushButton>(box, "closBtn"), Qt::LeftButton);
        DeleteClosed();
        QVERIFY(box.isNull());
        QCOMPARE(answers.order, QStringList({"D"}));
        QCOMPARE(answers.declined, QList<MessageBox::BoxType>{MessageBox::BoxType(type)});
    }

    void passwordIsMaskedPrintableAsciiUpToSixCharacters()
    {
        Answers answers;
        QPointer<MessageBox> box = ShownPasswordBox(answers);
        QLineEdit *field = Control<QLineEdit>(box, "firstTxtBx");
        QTest::keyClicks(field, "ab");
        QCOMPARE(field->displayText(), QStringLiteral("**"));
        // Moves the cursor between "a" and "b", so the next character has to be inserted there and
        // not just appended: "axb".
        QTest::keyClick(field, Qt::Key_Left);
        QTest::keyClicks(field, "x");
        // QTest types strings as Latin-1 characters, so the Cyrillic letter needs a hand-made key
        // event. The field must ignore it and keep "axb".
        QKeyEvent cyrillic(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("Ж"));
        QApplication::sendEvent(field, &cyrillic);
        QCOMPARE(field->text(), QStringLiteral("axb"));
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(field->text(), QStringLiteral("ax"));
        // Two characters are already in the field, so four more fit: "*-9~" is taken and "!abc" is
        // dropped.
        QTest::keyClicks(field, "*-9~!abc");
        QCOMPARE(field->text(), QStringLiteral("ax*-9~"));
        QCOMPARE(field->displayText(), QString(6, '*'));
        QTest::mouseClick(Control<QPushButton>(box, "applyBtn"), Qt::LeftButton);
        DeleteClosed();
        // The text is the fourth value of SendData and arrives as typed, not as the asterisks on
        // display.
        QCOMPARE(answers.data.first().at(3).toString(), QStringLiteral("ax*-9~"));
    }

    void passwordIsAcceptedOnlyWhenWhole_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("nothing") << QString() << false;
        QTest::newRow("five") << "12345" << false;
        QTest::newRow("six") << "123456" << true;
        QTest::newRow("seven, the last not taken") << "1234567" << true;
    }

    // A click meant for the box before, or Enter too early, must not send a padded password.
    void passwordIsAcceptedOnlyWhenWhole()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        Answers answers;
        QPointer<MessageBox> box = ShownPasswordBox(answers);
        QLineEdit *field = Control<QLineEdit>(box, "firstTxtBx");
        QTest::keyClicks(field, typed);
        auto *apply = Control<QPushButton>(box, "applyBtn");
        QCOMPARE(apply->isEnabled(), accepted);
        // A click on a disabled button does nothing, so on the refused rows this tries the first
        // way to send too early and Return below tries the second.
        QTest::mouseClick(apply, Qt::LeftButton);
        if (!accepted)
            QTest::keyClick(field, Qt::Key_Return);
        DeleteClosed();
        QCOMPARE(answers.order, accepted ? QStringList({"S", "D"}) : QStringList());
        // A refused password must leave the box open as well as send nothing.
        QCOMPARE(box.isNull(), accepted);
        // For "1234567" the seventh character never entered the field, so "123456" is expected.
        if (accepted)
            QCOMPARE(answers.data.first().at(3).toString(), typed.left(6));
        // The QPointer is null once an accepted box is gone, which makes this a no-op; a refused
        // box is still open and is deleted here.
        delete box;
    }

    void pendingDeleteOfAnUnshownBoxStillDeclines()
    {
        Answers answers;
        auto *box = new MessageBox;
        box->SetType(MessageBox::WriteConfirm);
        answers.Watch(box);
        // The box must send Decline during its own destruction, while its connections still exist,
        // because the QObject destructor drops them.
        delete box;
        QCOMPARE(answers.order, QStringList({"D"}));
    }
};

QTEST_MAIN(tst_MessageBox)
#include "tst_MessageBox.moc"
